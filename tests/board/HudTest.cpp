// The game HUD through the game scene: first-run wallet, gift boxes with keys, the gold box prize, the sound
// switch and the target stamp.
#include <gtest/gtest.h>

#include "board/PanelButtons.h"
#include "engine/prefs/PreferenceStore.h"
#include "services/audio/MusicUtil.h"
#include "tests/board/BoardSceneFixture.h"

namespace {

using boardtest::BoardSceneTest;

// Exercises the parts of the game HUD around the board: wallet, keys, gift boxes, prize panel,
// music switch and target stamp. A test writes the preferences it depends on, loads the scene,
// taps by object path, waits for the panels to finish moving, and then compares the stored values
// with what is shown. Gift tests share openGiftPanel, which leaves the panel open and the boxes
// ready to tap. Some tests load the scene a second time to see that the state survives.
class HudTest : public BoardSceneTest {
protected:
    bool active(const std::string& path) {
        const nlohmann::json found = run("find " + path);
        return found.contains("activeInHierarchy") && found["activeInHierarchy"] == true;
    }
    // The last part of the path, Gift_Btn and the number, is also the preference key that records
    // the box as opened.
    std::string box(int n) { return "Canvas/GitPanel/Pause/GiftView/Gift_Btn" + std::to_string(n); }
    // A resumed mode-2 level with the gift panel open and its boxes set up.
    void openGiftPanel(int keys, int openedBefore = 0) {
        // Stored before the scene loads, so that the HUD starts out with these counts.
        engine.prefs().setInt("KeyCount", keys);
        engine.prefs().setInt("OpenCount", openedBefore);
        resumeMode2({"010144"});
        run("tap Canvas/GiftPanelTrue");
        advance(0.5);
    }
    // Looked up again on each call, so a test that reloads the scene does not hold on to the
    // previous instance.
    PanelButtons& hud() { return *PanelButtons::instance; }
};

TEST_F(HudTest, FirstRunGivesNinetyDiamondsAndOneKeyThatSurviveAReload) {
    engine.prefs().setInt("SwitchScenes", 2);
    // The second pass enters with the preferences of the first. A gift handed out on each entry
    // would show 180 diamonds and two keys.
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        enterGame();
        EXPECT_EQ(run("find Canvas/DiamondPill/DiamondCountText")["text"], "90");
        EXPECT_EQ(pref("MoneyCount"), 90);
        EXPECT_EQ(pref("KeyCount"), 1);
        EXPECT_EQ(run("find Canvas/KeyGroup")["children"].size(), 1u);
    }
}

TEST_F(HudTest, WithoutAKeyABoxShowsTheNoticeAndStaysClosed) {
    openGiftPanel(0);
    run("tap " + box(1));
    EXPECT_EQ(run("find //NormalTips/Text")["text"], "There's no key to open it");
    EXPECT_EQ(pref("OpenCount"), 0);
    // Asks for the key itself, since reading its value could not tell a box that was never
    // recorded from one stored as 0.
    EXPECT_FALSE(engine.prefs().hasKey("Gift_Btn1"));
    EXPECT_EQ(run("find " + box(1))["interactable"], true);
}

TEST_F(HudTest, AnOpenedBoxUsesAKeyAndStaysOpenAfterAReload) {
    openGiftPanel(2);
    run("tap " + box(4));
    advance(0.6);
    EXPECT_EQ(pref("KeyCount"), 1);
    EXPECT_EQ(pref("OpenCount"), 1);
    EXPECT_EQ(pref("Gift_Btn4"), 1);  // cash-out off: every box is gold
    EXPECT_TRUE(active("Canvas/ADPanel"));
    EXPECT_EQ(run("find Canvas/KeyGroup")["children"].size(), 1u);

    enterGame();
    advance(0.5);  // the boxes are set up a second after the scene starts
    EXPECT_EQ(run("find " + box(4))["interactable"], false);
    EXPECT_EQ(run("find " + box(4) + "/Gold")["active"], true);
    // The untouched neighbour shows that the reload locks just the opened box and not the whole
    // panel.
    EXPECT_EQ(run("find " + box(5))["interactable"], true);
}

TEST_F(HudTest, EveryNinthOpeningSinceInstallationClosesEveryBoxAgain) {
    for (const auto& [openedBefore, resets] :
         {std::pair{8, true}, std::pair{9, false}, std::pair{16, false}, std::pair{17, true}, std::pair{53, true}}) {
        SCOPED_TRACE(openedBefore);
        // The store carries over between cases, so box 1 is made openable again, while box 2 is
        // marked as opened to show whether the reset reaches it.
        engine.prefs().deleteKey("Gift_Btn1");
        engine.prefs().setInt("Gift_Btn2", 1);
        openGiftPanel(3, openedBefore);
        run("tap " + box(1));
        advance(1.1);
        EXPECT_EQ(pref("OpenCount"), openedBefore + 1);
        // Openings 9, 18 and 54 reset, 10 and 17 do not. A reset also wipes the record of the box
        // that triggered it.
        EXPECT_EQ(engine.prefs().hasKey("Gift_Btn1"), !resets);
        EXPECT_EQ(engine.prefs().hasKey("Gift_Btn2"), !resets);
        EXPECT_EQ(run("find " + box(2))["interactable"], resets);
    }
}

TEST_F(HudTest, GoldBoxPaysDoubleWithAVideoNothingWhenSkippedAndOnceWhenTaken) {
    const struct {
        const char* button;
        const char* video;  // how the next video ends
        int paid;
    } cases[] = {{"AD_Btn", "reward", 34}, {"AD_Btn", "skip", 0}, {"AD_Btn", "noad", 0}, {"NoAD_Btn", "noad", 17}};
    int gift = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.paid));
        // Takes a new box for each case, because the ones opened earlier stay locked in the shared
        // preferences.
        ++gift;
        run(std::string("ads next ") + c.video);
        engine.prefs().setInt("MoneyCount", 100);
        openGiftPanel(1);
        run("tap " + box(gift));
        advance(0.6);
        // Replaces the prize after the box has opened, so the payment is known: 17 when simply
        // taken, 34 when doubled by the video.
        hud().gifts.AddMoneyCount = 17;
        EXPECT_EQ(run(std::string("tap Canvas/ADPanel/GamObj/") + c.button)["hit"], c.button);
        advance(5.5);  // the video ends (no video: after the network's retry), then the diamonds fly in
        EXPECT_FALSE(active("Canvas/ADPanel"));
        EXPECT_EQ(pref("MoneyCount"), 100 + c.paid);
        EXPECT_EQ(run("find Canvas/DiamondPill/DiamondCountText")["text"], std::to_string(100 + c.paid));
        EXPECT_FALSE(active("Canvas/GitPanel"));
    }
}

TEST_F(HudTest, OnePressOfTheMusicSwitchTurnsMusicOff) {
    resumeMode2({"010144"});
    ASSERT_TRUE(ToolUtil::MusicUtil::Instance().MusicInfo().IsBgMusic);
    run("tap Canvas/ShowPausePanel");
    advance(0.7);
    run("tap Canvas/PausePanelTra/Pause/Btn2");
    advance(0.4);
    // A press that was handled twice would switch the music back on and fail here.
    EXPECT_FALSE(ToolUtil::MusicUtil::Instance().MusicInfo().IsBgMusic);
    EXPECT_TRUE(active("Canvas/PausePanelTra/Pause/Btn2/SoundOff"));
    EXPECT_FALSE(active("Canvas/PausePanelTra/Pause/Btn2/SoundOn"));
    run("tap Canvas/PausePanelTra/Pause/HidePausePanel");
    advance(0.5);
    EXPECT_FALSE(active("Canvas/PausePanelTra"));
}

TEST_F(HudTest, TargetStampAndBarGlowAppearOnlyOnceTheScoreGetsThere) {
    engine.prefs().setInt("SwitchScenes", 2);
    enterGame();
    EXPECT_FALSE(active("Canvas/VictoryPanelText"));

    // A pair scores 15, so one tap is enough to pass a target of 10 that the starting score of 0
    // does not reach.
    engine.prefs().setInt("TargetScore", 10);
    engine.prefs().setInt("Score", 0);
    resumeMode2({"0012"});
    EXPECT_FALSE(active("Canvas/VictoryPanelText"));
    EXPECT_FALSE(active("Canvas/ScoreSlider/Fill/Glow"));
    run("tile 0 0");
    advance(1.5);
    EXPECT_TRUE(active("Canvas/VictoryPanelText"));
    EXPECT_TRUE(active("Canvas/ScoreSlider/Fill/Glow"));
}

}  // namespace
