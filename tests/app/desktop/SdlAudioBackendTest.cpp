// Sound through the SDL_mixer loaded at run time, on SDL's dummy audio driver.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "app/desktop/SdlAudioBackend.h"

namespace {

// Plays through a real backend on a freshly started SDL audio subsystem for each test. The driver
// variable must be set before SDL_Init, which reads it. The backend is a local of the test, so it
// is gone before TearDown shuts SDL down.
class SdlAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    }
    void TearDown() override { SDL_Quit(); }

    // Only builds the path, so a name without a file gives a clip that fails on playing.
    static engine::AudioClip clip(const std::string& name, double length) {
        return {name, std::string(BRIXEL_SOURCE_DIR) + "/resources/" + name + ".wav", length};
    }
};

TEST_F(SdlAudioBackendTest, PlaysLoopsAndStopsThroughTheLoadedMixer) {
    auto backend = app::SdlAudioBackend::open();
    ASSERT_NE(backend, nullptr);
    EXPECT_FALSE(backend->isPlaying(3));  // a channel never used
    // Looping keeps the half-second clip from running out before the next check.
    backend->play(3, clip("Audio/go", 0.5), 0.5f, true);
    EXPECT_TRUE(backend->isPlaying(3));
    backend->setVolume(3, 1.0f);
    backend->setMasterVolume(0.2f);
    backend->stop(3);
    EXPECT_FALSE(backend->isPlaying(3));
}

// Play reports no error itself, so the channel's state has to show that nothing started.
TEST_F(SdlAudioBackendTest, AMissingClipStaysSilent) {
    auto backend = app::SdlAudioBackend::open();
    ASSERT_NE(backend, nullptr);
    backend->play(0, clip("Audio/no_such_clip", 1), 1.0f, false);
    EXPECT_FALSE(backend->isPlaying(0));
}

}  // namespace
