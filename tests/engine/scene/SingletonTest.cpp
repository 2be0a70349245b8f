// Run-long objects: one per type and engine, made on first use (also from another one's constructor), gone
// with the engine newest first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Engine.h"

namespace {

// Collects the names of destroyed objects in order, so the test can check when each engine drops
// its singletons. Being global, it is cleared before use.
std::vector<std::string> g_gone;

struct Audio {
    ~Audio() { g_gone.push_back("audio"); }
};

struct Music {
    // Asking for the audio here completes it before the music, so destruction newest first removes
    // the music while its reference is still valid.
    explicit Music(engine::Engine& engine) : audio(engine.singleton<Audio>()) {}
    ~Music() { g_gone.push_back("music"); }
    Audio& audio;
};

struct Counter {
    int value = 0;
};

TEST(Singletons, OnePerTypeAndEngineMadeOnFirstUseAndDestroyedNewestFirst) {
    g_gone.clear();
    {
        engine::Engine first;
        Music& music = first.emplaceSingleton<Music>(first);
        EXPECT_EQ(&music.audio, &first.singleton<Audio>()) << "made while the music was being made";
        EXPECT_EQ(&first.emplaceSingleton<Music>(first), &music) << "found, not made again";
        first.singleton<Counter>().value = 5;
        EXPECT_EQ(first.singleton<Counter>().value, 5);
        {
            engine::Engine second;
            EXPECT_EQ(second.singleton<Counter>().value, 0) << "every engine starts from scratch";
            // This look-up also creates the second engine's own audio, which is the one entry
            // found after that engine is gone.
            EXPECT_NE(&second.singleton<Audio>(), &music.audio);
        }
        EXPECT_EQ(g_gone, (std::vector<std::string>{"audio"}));
        EXPECT_EQ(first.singleton<Counter>().value, 5);
    }
    // The first "audio" is the second engine's; the other two are the first engine's.
    EXPECT_EQ(g_gone, (std::vector<std::string>{"audio", "music", "audio"}));
}

}  // namespace
