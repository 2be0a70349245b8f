// Tweens outliving their targets, and tweens started or stopped from inside callbacks.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenProbes.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testsupport::EngineTest;

namespace {

// Puts the tween runner in situations where its targets or its own list change while tweens are
// under way. Objects, single components and bound links are destroyed in mid-flight, and callbacks
// start tweens, stop them or throw. The done counter shows which completion callbacks ran, and
// runningCount() shows whether the runner has let go of the tweens.
class TweenSafety : public EngineTest {
protected:
    SceneObject& tile = engine.createObject("Tile");
    int done = 0;
};

}  // namespace

TEST_F(TweenSafety, ADestroyedTargetStopsItsTweensWithoutTouchingIt) {
    Swatch& swatch = tile.addComponent<Swatch>();
    SceneObject& holder = engine.createObject("Holder");
    // On an object of its own, so that destroying only the component can be tested while its
    // object lives on.
    Meter& meter = holder.addComponent<Meter>();
    TweenHandle move = moveLocal(tile, Axis::X, 10, 1).whenDone([&] { ++done; });
    TweenHandle fade = fadeAlpha(swatch, 0, 1).whenDone([&] { ++done; });
    TweenHandle fill = fillTo(meter, 1, 1).whenDone([&] { ++done; });
    SequenceHandle pulse = makeSequence(engine.tweens());
    pulse.then(scaleTo(tile, 1.1f, 0.5)).then(scaleTo(tile, 1.0f, 0.5));
    pulse.repeatForever();
    // Brings the tweens partway, so that they are cut off in motion.
    advance(0.2);
    engine.destroy(tile);
    engine.destroy(meter);
    advance(2);  // under the sanitizers a write to a freed target would fail here
    // The cast gives the list one element type, since the sequence handle derives from
    // TweenHandle.
    for (const TweenHandle* handle : {&move, &fade, &fill, static_cast<TweenHandle*>(&pulse)})
        EXPECT_FALSE(handle->isRunning());
    // Being cut off by a destroyed target is not completion, so no callback may run.
    EXPECT_EQ(done, 0);
    EXPECT_EQ(engine.tweens().runningCount(), 0u);
}

TEST_F(TweenSafety, ABoundTweenStopsWhenItsLinkIsDestroyed) {
    float shown = 0;
    // A value tween has no scene object as its target, so boundTo supplies the one whose life it
    // follows.
    TweenHandle roll = tweenValue(engine.tweens(), 0.0f, 100.0f, 1, [&](float v) { shown = v; }).boundTo(tile);
    advance(0.5);
    engine.destroy(tile);
    frames(1);  // destruction happens at the end of the frame
    const float before = shown;
    advance(1);
    EXPECT_EQ(shown, before);
    EXPECT_FALSE(roll.isRunning());
}

TEST_F(TweenSafety, ATweenStartedFromACompletionCallbackPlaysFromTheNextFrame) {
    moveLocal(tile, Axis::X, 10, 0.5).whenDone([&] {
        moveLocal(tile, Axis::Y, 10, 0.5).withEase(Ease::Linear).whenDone([&] { ++done; });
    });
    advance(0.5);
    EXPECT_EQ(tile.localPosition().y, 0) << "not advanced in the pass that started it";
    advance(0.25);
    // The tolerance leaves room for one frame: 1/60 s of a 0.5 s move over 10 units is about 0.33.
    EXPECT_NEAR(tile.localPosition().y, 5, 0.5f);
    advance(0.5);
    EXPECT_EQ(tile.localPosition(), (Vec3{10, 10, 0}));
    EXPECT_EQ(done, 1);
}

TEST_F(TweenSafety, CallbacksMayStopTweensOfThePassIncludingTheirOwn) {
    SceneObject& other = engine.createObject("Other");
    // Declared empty first because the callback below captures it by reference; it is assigned
    // before any frame runs.
    TweenHandle later;
    TweenHandle first = moveLocal(tile, Axis::X, 10, 1).onProgress([&] {
        later.stop();
        engine.tweens().stopTweensOf(tile);
    });
    // Started second, so its turn in the pass comes after the callback that stops it.
    later = moveLocal(other, Axis::X, 10, 1);
    frames(1);
    EXPECT_FALSE(first.isRunning());
    EXPECT_FALSE(later.isRunning());
    EXPECT_EQ(other.localPosition().x, 0) << "stopped before its turn in the same pass";
    frames(2);
    EXPECT_EQ(engine.tweens().runningCount(), 0u);
}

TEST_F(TweenSafety, AThrowingCallbackIsLoggedAndTheOthersRunOn) {
    testsupport::LogCapture log;
    // Started before the scale tween with the same duration, so the exception comes up in the pass
    // in which the other still has to complete.
    moveLocal(tile, Axis::X, 10, 0.1).whenDone([] { throw std::runtime_error("boom"); });
    scaleTo(tile, 2.0f, 0.1).whenDone([&] { ++done; });
    advance(0.2);
    EXPECT_TRUE(log.contains("boom"));
    EXPECT_EQ(done, 1);
}
