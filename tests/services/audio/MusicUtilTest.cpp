// The sound service: saved settings, effect pool, switches and vibration.
#include "services/audio/MusicUtil.h"

#include "engine/prefs/PreferenceStore.h"
#include "tests/support/EngineFixture.h"

using LocalMusicInfo = ToolUtil::MusicUtil::LocalMusicInfo;
using ToolUtil::MusicUtil;
using ToolUtil::ShakeType;

namespace {

// Exercises the sound service from two sides: the live channels it hands out and the JSON it
// leaves in the preference store. A test that needs particular saved settings writes them before
// its first call to Instance(), since the service loads them then. Effects end when a test
// advances the clock past the clip's length, stops them by name or covers them with another.
class MusicUtilTest : public testsupport::EngineTest {
protected:
    // Reads the store and not the service, so it shows what has really been saved. The parse
    // result is dereferenced unchecked, so valid settings must be stored first.
    LocalMusicInfo stored() { return *LocalMusicInfo::fromJson(engine.prefs().getString(MusicUtil::MusicKey)); }
    size_t playing(MusicUtil& music) {
        size_t count = 0;
        for (const auto& channel : music.AllEffectSources()) count += channel && channel->isPlaying();
        return count;
    }
};

TEST_F(MusicUtilTest, FirstRunSavesTheDefaults) {
    auto& music = MusicUtil::Instance();
    EXPECT_EQ(stored(), (LocalMusicInfo{1.0f, 1.0f, true, true, true}));
    EXPECT_EQ(music.AllEffectSources().size(), 10u);
    ASSERT_NE(music.GetAudioClipByName("DL_Btn"), nullptr);
    EXPECT_EQ(music.GetAudioClipByName("No_Such_Clip"), nullptr);
    EXPECT_EQ(&MusicUtil::Instance(), &music);
}

TEST_F(MusicUtilTest, CorruptSettingsFallBackToTheDefaultsAndAreRewritten) {
    // A cut-off object, an array, and a text where a boolean belongs: the last two are well-formed
    // JSON but are refused with the same message.
    for (const char* text : {"{\"BGValue\":", "[1,2]", "{\"IsBgMusic\":\"yes\"}"}) {
        // Each pass gets its own engine and store, so the service loads this text instead of
        // keeping the settings of the pass before.
        engine::Engine fresh{testsupport::headlessOptions()};
        fresh.prefs().setString(MusicUtil::MusicKey, text);
        testsupport::LogCapture log;
        auto& music = MusicUtil::Instance();
        EXPECT_EQ(music.MusicInfo(), LocalMusicInfo{}) << text;
        EXPECT_EQ(*LocalMusicInfo::fromJson(fresh.prefs().getString(MusicUtil::MusicKey)), LocalMusicInfo{});
        EXPECT_TRUE(log.contains("not valid JSON")) << text;
    }
}

TEST_F(MusicUtilTest, EffectsOffPlaysAndRecordsNothing) {
    engine.prefs().setString(MusicUtil::MusicKey, LocalMusicInfo{0.5f, 0.5f, true, false, true}.toJson());
    auto& music = MusicUtil::Instance();
    EXPECT_FALSE(music.MusicInfo().IsEffectMusic);
    music.PlayEffectMusic("DL_Btn");
    EXPECT_EQ(playing(music), 0u);
    EXPECT_TRUE(music.CurrEffectPlayingSources().empty());
}

TEST_F(MusicUtilTest, OverlappingEffectsGrowThePoolWhichNeverShrinks) {
    auto& music = MusicUtil::Instance();
    // One more than the ten channels present at the start, so the last call finds none idle and
    // adds an eleventh.
    for (int i = 0; i < 11; ++i) music.PlayEffectMusic("brixel_burst");
    EXPECT_EQ(music.AllEffectSources().size(), 11u);
    EXPECT_EQ(playing(music), 11u);
    EXPECT_EQ(music.CurrEffectPlayingSources().at("brixel_burst").size(), 11u);

    advance(music.GetAudioClipByName("brixel_burst")->length + 0.1);
    EXPECT_EQ(playing(music), 0u);
    // at() throws on a missing key, so this also shows that the entry outlives its last sound;
    // StopTargetEffectMusic() removes the entry itself.
    EXPECT_TRUE(music.CurrEffectPlayingSources().at("brixel_burst").empty());
    EXPECT_EQ(music.AllEffectSources().size(), 11u);
    for (const auto& channel : music.AllEffectSources()) EXPECT_FALSE(channel->enabled());

    music.PlayEffectMusic("DL_Btn");
    EXPECT_EQ(music.AllEffectSources().size(), 11u) << "an idle channel is reused";
}

TEST_F(MusicUtilTest, CoverStopsEveryPlayingEffectAndUnknownClipsAreIgnored) {
    auto& music = MusicUtil::Instance();
    music.PlayEffectMusic("brixel_burst");
    music.PlayEffectMusic("thud");
    // Asks for cover with an unknown name: had the others been stopped before the clip was looked
    // up, the count below would be 0, not 2.
    music.PlayEffectMusic("Not_A_Clip", true);
    EXPECT_EQ(playing(music), 2u);
    music.PlayEffectMusic("go", true);
    EXPECT_EQ(playing(music), 1u);
    music.StopTargetEffectMusic("go");
    EXPECT_EQ(playing(music), 0u);
    EXPECT_FALSE(music.CurrEffectPlayingSources().contains("go"));
}

TEST_F(MusicUtilTest, SwitchesAreSavedAndMuteTheirChannels) {
    auto& music = MusicUtil::Instance();
    music.PlayBGMusic("bg_game");
    ASSERT_TRUE(music.BgSource()->isPlaying());
    EXPECT_TRUE(music.BgSource()->loop());
    music.SetBgMusicSwitch(false);
    music.SetEffectMusicSwitch(false);
    EXPECT_TRUE(music.BgSource()->muted());
    EXPECT_TRUE(music.AllEffectSources().front()->muted());
    EXPECT_EQ(stored(), (LocalMusicInfo{1.0f, 1.0f, false, false, true}));
    // The false asks for the value not to be stored, so the saved one stays at 1.0, while the
    // later call with true writes 0.5.
    music.SetEffectMusicValue(0.25f, false);
    EXPECT_EQ(stored().EffectValue, 1.0f) << "not kept";
    music.SetBgMusicValue(0.5f, true);
    EXPECT_EQ(stored().BGValue, 0.5f);
}

TEST_F(MusicUtilTest, VibrationFollowsItsSwitch) {
    auto& music = MusicUtil::Instance();
    std::vector<ShakeType> shakes;
    music.setVibrator([&](ShakeType type) { shakes.push_back(type); });
    music.PlayShake(ShakeType::Short);
    music.SetShakeSwitch(false);
    music.PlayShake(ShakeType::Short);
    music.PlayShake(ShakeType::Long);
    // Three requests, one record: the two made after the switch went off do not reach the
    // callback.
    EXPECT_EQ(shakes, std::vector<ShakeType>{ShakeType::Short});
    EXPECT_FALSE(stored().IsShake);
}

}  // namespace
