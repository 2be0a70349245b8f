// When the engine next has work: what lets the desktop loop sleep, on bare timers and on the real scenes.
#include "engine/prefs/PreferenceStore.h"
#include "engine/routine/Routine.h"
#include "engine/runtime/FrameDemand.h"
#include "engine/tween/Tweens.h"
#include "tests/scenes/SceneFixture.h"

namespace {

using scenetest::SceneTest;

// Checks how long the engine may sleep before its next work. nextDeadline gives no value when
// nothing is pending, 0 when a frame is due at once, and otherwise the seconds to the nearest
// timer or routine. Motion marked as decoration leaves that wait alone and is reported by
// decorating instead. The first test adds one source after another to an engine with no scene
// loaded, so earlier timers still count in later checks; the second looks at the real menu and
// level.
class Waiter : public engine::Component {
public:
    engine::Routine waitASecond() { co_await engine::waitSeconds(1.0); }
};

TEST_F(SceneTest, DeadlinesComeFromTimersRoutinesTweensAndFrameDemand) {
    EXPECT_FALSE(engine::nextDeadline(engine)) << "an empty engine waits only for input";
    engine.scheduler().after(2.0, [] {});
    EXPECT_NEAR(*engine::nextDeadline(engine), 2.0, 1e-9);
    engine.time().timeScale = 0.5;
    // The wait is in real seconds: 2 game seconds at a time scale of 0.5 take 2 / 0.5 = 4.
    EXPECT_NEAR(*engine::nextDeadline(engine), 4.0, 1e-9) << "game seconds last longer at half speed";
    engine.time().timeScale = 1;

    engine::SceneObject& object = engine.createObject("Waiter");
    auto& waiter = object.addComponent<Waiter>();
    frames(1);
    waiter.startRoutine(waiter.waitASecond());
    // The routine's 1 s is nearer than what is left of the 2 s timer, and the nearest one sets the
    // deadline.
    EXPECT_NEAR(*engine::nextDeadline(engine), 1.0, 1e-6);

    engine::TweenHandle move = engine::moveLocal(object, {100, 0, 0}, 0.5);
    EXPECT_EQ(*engine::nextDeadline(engine), 0);
    // Past the tween's 0.5 s but short of the routine's 1 s, so a wait of about 0.4 s remains to
    // be reported.
    advance(0.6);
    EXPECT_GT(*engine::nextDeadline(engine), 0) << "the tween is over";

    auto& spinner = engine.createObject("Spinner").addComponent<engine::AnimatesEveryFrame>();
    frames(1);
    EXPECT_EQ(*engine::nextDeadline(engine), 0);
    spinner.object().setActive(false);
    EXPECT_GT(*engine::nextDeadline(engine), 0);

    EXPECT_FALSE(engine::decorating(engine));
    engine::TweenHandle glow = engine::scaleTo(object, 1.1f, 0.5).repeatForever().asDecoration();
    auto& rays = engine.createObject("Rays").addComponent<engine::AnimatesEveryFrame>(engine::Motion::Decoration);
    frames(1);
    EXPECT_GT(*engine::nextDeadline(engine), 0) << "decoration leaves the timers to set the wait";
    EXPECT_TRUE(engine::decorating(engine));
    // The two decorations end one at a time, which shows that the rays count without the glow and
    // that nothing is left after both.
    glow.stop();
    EXPECT_TRUE(engine::decorating(engine)) << "the rays still turn";
    rays.object().setActive(false);
    EXPECT_FALSE(engine::decorating(engine));
}

TEST_F(SceneTest, TheMenuRaysAndALevelsHintPulseAreDecorationATapIsNot) {
    open(0);
    // value_or(1) turns "no deadline" into a nonzero number, so waiting for input and waiting for
    // a timer both pass here; only a frame due at once fails.
    EXPECT_NE(engine::nextDeadline(engine).value_or(1), 0) << "the rays alone need no frame at every refresh";
    EXPECT_TRUE(engine::decorating(engine)) << "the rays turn";
    engine.prefs().setInt("SwitchScenes", 2);
    engine.prefs().setInt("FirstEnter1", 1);
    open(1);
    advance(2);
    EXPECT_NE(engine::nextDeadline(engine).value_or(1), 0);
    EXPECT_TRUE(engine::decorating(engine)) << "the largest group's hint pulses while the level waits";
    run("tile 0 0");
    EXPECT_EQ(engine::nextDeadline(engine).value_or(1), 0) << "a tap starts the pop";
}

}  // namespace
