// Playhead behaviour shared by every tween: frame length, delays, loops, pausing, stopping and finishing.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testsupport::EngineTest;

namespace {

// Runs simple moves on a tile and compares its position with the value expected for the time that
// has passed. advance() and frames() play ordinary frames, while engine.tick() gives one frame of
// a chosen length, which is how overshoot past a loop or an end is provoked. The done counter,
// reset wherever a test repeats its setup, checks that completion runs exactly once or not at all.
class TweenTiming : public EngineTest {
protected:
    SceneObject& tile = engine.createObject("Tile");
    int done = 0;
    float x() const { return tile.localPosition().x; }
};

}  // namespace

TEST_F(TweenTiming, LandsExactlyOnTheEndValueWhateverTheFrameLength) {
    // The lengths cover many frames per tween, one just short of the duration, one equal to it and
    // one far beyond it.
    for (double frame : {1.0 / 60, 1.0 / 7, 0.29, 0.3, 1.0, 5.0}) {
        SCOPED_TRACE(frame);
        tile.setLocalPosition({0, 0, 0});
        done = 0;
        TweenHandle move = moveLocal(tile, Axis::Y, 123.456f, 0.3).withEase(Ease::OutBack).whenDone([&] { ++done; });
        // Ticks on past the end, so a completion that ran twice would show in done.
        for (double t = 0; t < 0.3 + frame; t += frame) engine.tick(frame);
        // Exact equality holds only if the last frame writes the target itself, since out-back
        // arithmetic could leave a rounding error.
        EXPECT_EQ(tile.localPosition().y, 123.456f);
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(move.isRunning());
    }
}

TEST_F(TweenTiming, DelayWaitsAndTheStartValueIsReadWhenTheTweenBegins) {
    moveLocal(tile, Axis::X, 20, 1).withEase(Ease::Linear).withDelay(0.5);
    advance(0.4);
    EXPECT_EQ(x(), 0);
    tile.setLocalPosition({10, 0, 0});  // moved while the tween still waits
    // 0.1 s uses up the delay and 0.5 s is half of the move: from 10 to 20 that is 15. A start
    // value read at creation would give 10.
    advance(0.1 + 0.5);
    EXPECT_NEAR(x(), 15, 1e-3f);
}

TEST_F(TweenTiming, CountedLoopsRestartOrGoBackAndForth) {
    struct Row {
        LoopMode mode;
        int loops;
        // At 1.25 s the second loop is a quarter done: 2.5 when it restarts, 10 - 2.5 = 7.5 when
        // it runs backwards.
        float at1_25;
        // Back and forth ends at the start after an even number of loops and at the target after
        // an odd number.
        float atEnd;
    };
    for (const Row& row : {Row{LoopMode::Restart, 3, 2.5f, 10}, Row{LoopMode::BackAndForth, 2, 7.5f, 0},
                           Row{LoopMode::BackAndForth, 3, 7.5f, 10}}) {
        SCOPED_TRACE(row.loops);
        tile.setLocalPosition({0, 0, 0});
        done = 0;
        moveLocal(tile, Axis::X, 10, 1).withEase(Ease::Linear).repeat(row.loops, row.mode).whenDone([&] { ++done; });
        advance(1.25);
        EXPECT_NEAR(x(), row.at1_25, 1e-3f);
        EXPECT_EQ(done, 0);
        engine.tick(row.loops);  // well past the end
        EXPECT_EQ(x(), row.atEnd);
        EXPECT_EQ(done, 1);
    }
}

TEST_F(TweenTiming, EndlessLoopsCarryTheOvershootSoTheyDoNotDrift) {
    // 1000 frames of 0.07 s = 70 s = 233 loops of 0.3 s and a third of the next.
    tile.setLocalPosition({0, 0, 0});
    moveLocal(tile, Axis::X, 3, 0.3).withEase(Ease::Linear).repeatForever();
    SceneObject& other = engine.createObject("Other");
    moveLocal(other, Axis::X, 3, 0.3).withEase(Ease::Linear).repeatForever(LoopMode::BackAndForth);
    // If the overshoot were dropped, each loop would take five frames, 0.35 s, and 1000 frames
    // would be exactly 200 loops, leaving no part of a loop.
    for (int i = 0; i < 1000; ++i) engine.tick(0.07);
    EXPECT_NEAR(x(), 1, 1e-3f);
    EXPECT_NEAR(other.localPosition().x, 2, 1e-3f) << "loop 233 plays backwards";
}

TEST_F(TweenTiming, StopKeepsTheValueFinishJumpsToTheEndAndBothAreSafeAfterwards) {
    TweenHandle stopped = moveLocal(tile, Axis::X, 10, 1).withEase(Ease::Linear).whenDone([&] { ++done; });
    SceneObject& other = engine.createObject("Other");
    TweenHandle finished = moveLocal(other, Axis::X, 10, 1).withEase(Ease::Linear).whenDone([&] { ++done; });
    TweenHandle endless = scaleTo(other, 2.0f, 1).repeatForever(LoopMode::BackAndForth);
    advance(0.5);
    stopped.stop();
    finished.finish();
    // An endless tween has no last loop, so finishing it lands on the target value of 2.
    endless.finish();
    EXPECT_NEAR(x(), 5, 1e-3f);
    EXPECT_EQ(other.localPosition().x, 10);
    EXPECT_EQ(other.localScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(done, 1) << "only the finished one completes";
    advance(1);
    EXPECT_NEAR(x(), 5, 1e-3f);
    // The handles now refer to tweens that are over. Each call must do nothing: no second
    // completion, and no restart through withDelay or repeatForever.
    for (TweenHandle* handle : {&stopped, &finished, &endless}) {
        EXPECT_FALSE(handle->isRunning());
        handle->finish();
        handle->stop();
        handle->withDelay(1).repeatForever();
    }
    EXPECT_EQ(done, 1);
    EXPECT_EQ(engine.tweens().runningCount(), 0u);
}

TEST_F(TweenTiming, PauseHoldsThePlayheadAndProgressRunsOncePerFrame) {
    int progress = 0;
    TweenHandle move = moveLocal(tile, Axis::X, 10, 1).withEase(Ease::Linear).onProgress([&] { ++progress; });
    // 15 frames of 1/60 s are 0.25 s, which puts x at 2.5.
    frames(15);
    EXPECT_EQ(progress, 15);
    move.pause();
    // A paused tween still counts as running; isPlaying() is what tells the two states apart.
    EXPECT_TRUE(move.isRunning());
    EXPECT_FALSE(move.isPlaying());
    // Longer than the whole tween, so a playhead that moved during the pause would reach 10.
    advance(2);
    EXPECT_NEAR(x(), 2.5f, 1e-3f);
    move.resume();
    advance(0.5);
    EXPECT_NEAR(x(), 7.5f, 1e-3f);
}

TEST_F(TweenTiming, StoppingTheTweensOfAnObjectReachesItsComponentsAndSparesOthers) {
    auto& graphicHolder = tile.createChild("Label");
    SceneObject& other = engine.createObject("Other");
    moveLocal(tile, Axis::X, 10, 1).whenDone([&] { ++done; });
    scaleTo(tile, 2.0f, 1).whenDone([&] { ++done; });
    TweenHandle child = moveLocal(graphicHolder, Axis::X, 10, 1);
    TweenHandle spared = moveLocal(other, Axis::X, 10, 1);
    advance(0.5);

    // With true the tweens are finished rather than dropped: values jump to their ends and both
    // completion callbacks run.
    engine.tweens().stopTweensOf(tile, true);
    EXPECT_EQ(x(), 10);
    EXPECT_EQ(tile.localScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(child.isRunning()) << "children's tweens are their own";
    engine.tweens().stopTweensOf(other);
    EXPECT_FALSE(spared.isRunning());
    // Without the flag the tween stops where it is, partway to 10.
    EXPECT_LT(other.localPosition().x, 10);
}
