// The settings panel: switch presses slide the knob, then flip icons and settings; the pause panel animates.
#include "services/audio/MinScenceMusic_btn.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "services/audio/MusicUtil.h"
#include "tests/support/EngineFixture.h"

using ToolUtil::MinScenceMusic_btn;
using ToolUtil::MusicUtil;

namespace {

// Builds a settings panel from bare scene objects, drives it with taps, direct calls and simulated
// time, then checks both the scene and the sound service. Saved settings have to be prepared
// before build(), because it runs the frame in which the component picks up its fields and
// settings. Scene state and MusicUtil's settings are checked side by side, so a switch that
// changes just one of them fails.
class MinScenceMusicBtnTest : public testsupport::EngineTest {
protected:
    engine::SceneObject& panel = engine.createObject("Settings");

    engine::SceneObject& makeSwitch(const std::string& name) {
        auto& button = panel.createChild(name);
        button.addComponent<engine::Image>();
        button.addComponent<engine::Button>();
        // The two knobs rest on opposite sides, at 40 and -40, so x alone tells a knob at rest
        // from one that is sliding.
        button.createChild("ON").setLocalPosition({40, 0, 0});
        button.createChild("OFF").setLocalPosition({-40, 0, 0});
        button.createChild("SoundOn");
        button.createChild("SoundOff");
        return button;
    }
    MinScenceMusic_btn& build() {
        auto& switches = panel.addComponent<MinScenceMusic_btn>();
        switches.TrackOnSprite = "Sprites/Switch_Track_On";
        switches.TrackOffSprite = "Sprites/Switch_Track_Off";
        switches.Btn1 = &makeSwitch("Sound");
        switches.Btn2 = &makeSwitch("Music");
        auto& pause = engine.createObject("PausePanel");
        // Starts at scale zero inside an inactive parent, so the open test passes just when
        // ShowPausePanel() both activates the panel and grows this child to full size.
        pause.createChild("Pause").setLocalScale({0, 0, 0});
        pause.setActive(false);
        switches.PausePanelTra = &pause;
        // Runs after the last field is set, since the component needs its buttons and sprites when
        // it starts.
        frames(1);
        return switches;
    }
};

TEST_F(MinScenceMusicBtnTest, PressingTheMusicSwitchSlidesTheKnobThenTurnsMusicOff) {
    auto& switches = build();
    auto& music = *switches.Btn2;
    EXPECT_TRUE(switches.IsOn2);
    EXPECT_TRUE(music.findChild("ON")->activeSelf());
    EXPECT_FALSE(music.findChild("SoundOff")->activeSelf());
    EXPECT_EQ(music.component<engine::Image>()->sprite(), "Sprites/Switch_Track_On");

    engine::TapRouter::tapObject(music);
    // The wait is split in two: at 0.15 s the knob is under way, and by 0.35 s in total the change
    // has been applied.
    advance(0.15);
    EXPECT_TRUE(switches.IsOn2) << "nothing changes while the knob moves";
    EXPECT_LT(music.findChild("ON")->localPosition().x, 40);
    advance(0.2);
    EXPECT_FALSE(switches.IsOn2);
    EXPECT_FALSE(MusicUtil::Instance().MusicInfo().IsBgMusic);
    EXPECT_TRUE(MusicUtil::Instance().MusicInfo().IsEffectMusic);
    EXPECT_FALSE(music.findChild("ON")->activeSelf());
    EXPECT_FALSE(music.findChild("SoundOn")->activeSelf());
    EXPECT_TRUE(music.findChild("OFF")->activeSelf());
    EXPECT_TRUE(music.findChild("SoundOff")->activeSelf());
    EXPECT_EQ(music.component<engine::Image>()->sprite(), "Sprites/Switch_Track_Off") << "the track follows";
    // The ON knob is hidden by now; back at 40 it is ready for the next slide.
    EXPECT_EQ(music.findChild("ON")->localPosition().x, 40) << "the knob is put back";

    engine::TapRouter::tapObject(music);
    advance(0.35);
    EXPECT_TRUE(switches.IsOn2);
    EXPECT_TRUE(MusicUtil::Instance().MusicInfo().IsBgMusic);
    EXPECT_EQ(music.findChild("OFF")->localPosition().x, -40);
}

TEST_F(MinScenceMusicBtnTest, SwitchesStartFromTheSavedSettings) {
    MusicUtil::Instance().SetEffectMusicSwitch(false);
    auto& switches = build();
    EXPECT_FALSE(switches.IsOn);
    EXPECT_TRUE(switches.Btn1->findChild("OFF")->activeSelf());
    EXPECT_FALSE(switches.Btn1->findChild("SoundOn")->activeSelf());
    switches.Music_Toggle();
    advance(0.35);
    EXPECT_TRUE(MusicUtil::Instance().MusicInfo().IsEffectMusic);
}

TEST_F(MinScenceMusicBtnTest, PausePanelGrowsOpenAndShrinksClosed) {
    auto& switches = build();
    switches.ShowPausePanel();
    EXPECT_TRUE(switches.PausePanelTra->activeSelf());
    advance(0.32);
    EXPECT_EQ(switches.PausePanelTra->findChild("Pause")->localScale(), (engine::Vec3{1, 1, 1}));
    // Together with the wait above this makes 1.02 s, by which time the panel's own scale has to
    // be back at one.
    advance(0.7);
    EXPECT_EQ(panel.localScale(), (engine::Vec3{1, 1, 1})) << "the shake ends where it began";
    switches.Close_btn();
    advance(0.32);
    EXPECT_FALSE(switches.PausePanelTra->activeSelf());
}

}  // namespace
