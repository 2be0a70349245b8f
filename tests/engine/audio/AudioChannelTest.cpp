// Audio channels on the silent back end: clips play for their length of game time.
#include <gtest/gtest.h>

#include "engine/audio/AudioChannel.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "tests/support/EngineFixture.h"

namespace {

// Checks when a channel counts as playing, using a half-second clip and a back end that makes no
// sound. Each test starts with one channel that has its clip set but is not playing, then moves
// game time and asks the channel or the back end for its state.
class AudioChannelTest : public testsupport::EngineTest {
protected:
    // Members are built in this order after the base class, so engine exists before speaker and
    // speaker before channel.
    engine::SceneObject& speaker = engine.createObject("Speaker");
    engine::AudioChannel& channel = speaker.addComponent<engine::AudioChannel>();

    void SetUp() override {
        frames(1);
        channel.setClip(engine::AudioClip{"Audio/beep", {}, 0.5});
    }
    engine::SilentAudioBackend& silent() {
        // Looked up on each call because a test may replace the back end; the cast throws if
        // another kind is installed.
        return dynamic_cast<engine::SilentAudioBackend&>(engine.singleton<engine::AudioSystem>().backend());
    }
};

TEST_F(AudioChannelTest, ClipPlaysForItsLength) {
    EXPECT_FALSE(channel.isPlaying());
    channel.play();
    advance(0.45);
    EXPECT_TRUE(channel.isPlaying());
    advance(0.1);
    EXPECT_FALSE(channel.isPlaying());
}

TEST_F(AudioChannelTest, PlayingAgainRestartsTheClip) {
    channel.play();
    advance(0.4);
    channel.play();
    // This is 0.8 s after the first play, past the clip's end, but only 0.4 s after the second.
    advance(0.4);
    EXPECT_TRUE(channel.isPlaying());
}

TEST_F(AudioChannelTest, LoopPlaysUntilStoppedAndEndingItFinishesThePass) {
    channel.setLoop(true);
    channel.play();
    // Two full passes take 1.0 s, which leaves 0.2 s of the third.
    advance(1.2);
    EXPECT_TRUE(channel.isPlaying());
    channel.setLoop(false);  // 0.2 s into the third pass
    advance(0.2);
    EXPECT_TRUE(channel.isPlaying());
    // The third pass has now run 0.55 s, just over the clip's length.
    advance(0.15);
    EXPECT_FALSE(channel.isPlaying());

    channel.setLoop(true);
    channel.play();
    channel.stop();
    EXPECT_FALSE(channel.isPlaying());
}

TEST_F(AudioChannelTest, DisabledOrInactiveChannelsAreSilent) {
    channel.play();
    channel.setEnabled(false);
    EXPECT_FALSE(channel.isPlaying());
    channel.play();
    EXPECT_FALSE(channel.isPlaying());

    channel.setEnabled(true);
    channel.play();
    speaker.setActive(false);
    EXPECT_FALSE(channel.isPlaying());
}

TEST_F(AudioChannelTest, MuteSilencesWithoutForgettingTheVolume) {
    // Volumes above 1 are clamped to 1.
    channel.setVolume(1.7f);
    EXPECT_FLOAT_EQ(channel.volume(), 1.0f);
    channel.setVolume(0.6f);
    channel.play();
    channel.setMuted(true);
    EXPECT_FLOAT_EQ(silent().volume(0), 0.0f);
    EXPECT_TRUE(channel.isPlaying());
    channel.setMuted(false);
    EXPECT_FLOAT_EQ(silent().volume(0), 0.6f);
}

TEST_F(AudioChannelTest, DestroyedChannelStopsAndFreesItsNumber) {
    auto& other = engine.createObject("Other").addComponent<engine::AudioChannel>();
    other.setClip(channel.clip());
    frames(1);
    channel.play();
    other.play();
    // speaker and channel refer to what is destroyed here, so nothing below may use them.
    engine.destroy(speaker);
    frames(1);
    auto& audio = engine.singleton<engine::AudioSystem>();
    EXPECT_FALSE(audio.backend().isPlaying(0));
    EXPECT_TRUE(other.isPlaying());
    // Number 0 is handed out again although the other channel is still playing on its own number.
    EXPECT_EQ(audio.openChannel(), 0);
}

TEST_F(AudioChannelTest, NewBackEndStartsSilentWithTheMasterVolume) {
    auto& audio = engine.singleton<engine::AudioSystem>();
    audio.setMasterVolume(0.25f);
    channel.play();
    audio.setBackend(std::make_unique<engine::SilentAudioBackend>(engine.time()));
    EXPECT_FALSE(channel.isPlaying());
    EXPECT_FLOAT_EQ(silent().masterVolume(), 0.25f);
}

}  // namespace
