// Sequences: placement of steps, the order things happen in, large frames and loops of the whole timeline.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testsupport::EngineTest;
using Journal = std::vector<std::string>;

namespace {

// Builds timelines on one tile and checks them through two records: the tile's transform and the
// journal that the callbacks write to. build() makes the shared two-second timeline, and kOrder is
// the journal it must leave, whether it is played in small steps, in one large frame or by
// finish(). The other tests make their own sequences for start values, loops and refused steps.
class Sequences : public EngineTest {
protected:
    SceneObject& tile = engine.createObject("Tile");

    // The entry is captured by value because the callback runs long after this call has returned.
    // The deduced return type means this has to stay defined above build().
    auto note(std::string entry) {
        return [this, entry] { journal.push_back(entry); };
    }

    // 0–1 s: x to 10 and scale to 2 together; 1–1.5 s: nothing; 1.5 s: a call; 1.5–2 s: y to 5.
    // Inserted: a call at 0.2 s and a rotation over 1.6–1.8 s.
    SequenceHandle build() {
        SequenceHandle sequence = makeSequence(engine.tweens());
        // The last two entries are placed by absolute time, so they do not extend the timeline:
        // the rotation ends at 1.8 s, before the y move ends at 2 s.
        sequence.then(moveLocal(tile, Axis::X, 10, 1).withEase(Ease::Linear).whenDone(note("x")))
            .alongside(scaleTo(tile, 2.0f, 1).withEase(Ease::Linear).whenDone(note("scale")))
            .wait(0.5)
            .thenCall(note("call"))
            .then(moveLocal(tile, Axis::Y, 5, 0.5).withEase(Ease::Linear).whenDone(note("y")))
            .callAt(0.2, note("early"))
            .at(1.6, rotateZ(tile, 90, 0.2).withEase(Ease::Linear).whenDone(note("turn")));
        sequence.whenDone(note("sequence"));
        return sequence;
    }

    // Ordered by time, not by the order of the calls in build(). The x move and the scale both end
    // at 1 s and keep the order in which they were added; the sequence's own callback comes after
    // its last step.
    const Journal kOrder{"early", "x", "scale", "call", "turn", "y", "sequence"};
};

}  // namespace

TEST_F(Sequences, StepsRunWherePlacedAndInOrder) {
    SequenceHandle sequence = build();
    advance(0.5);
    EXPECT_NEAR(tile.localPosition().x, 5, 1e-3f);
    EXPECT_NEAR(tile.localScale().x, 1.5f, 1e-3f);
    EXPECT_EQ(journal, Journal{"early"});
    advance(0.75);  // 1.25 s: inside the interval
    // Exact comparison: a step that has ended leaves its end value, not an interpolated one.
    EXPECT_EQ(tile.localPosition().x, 10);
    EXPECT_EQ(tile.localPosition().y, 0);
    EXPECT_EQ(journal, (Journal{"early", "x", "scale"}));
    // The y move is 0.2 s into its 0.5 s, so 5 * 0.4 = 2; the rotation is 0.1 s into its 0.2 s, so
    // 45.
    advance(0.45);  // 1.7 s
    EXPECT_NEAR(tile.localPosition().y, 2, 1e-3f);
    EXPECT_NEAR(tile.localRotation(), 45, 1e-2f);
    advance(0.4);
    EXPECT_EQ(tile.localPosition(), (Vec3{10, 5, 0}));
    EXPECT_EQ(tile.localRotation(), 90);
    EXPECT_EQ(journal, kOrder);
    EXPECT_FALSE(sequence.isRunning());
}

TEST_F(Sequences, OneHugeFrameStillEndsEveryStepInOrder) {
    // The returned handle is dropped on purpose of the test's flow: the sequence plays on without
    // it.
    build();
    engine.tick(10);
    EXPECT_EQ(tile.localPosition(), (Vec3{10, 5, 0}));
    EXPECT_EQ(tile.localScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(tile.localRotation(), 90);
    EXPECT_EQ(journal, kOrder);
}

TEST_F(Sequences, ALaterStepStartsFromWhereTheEarlierOneLeftOff) {
    SequenceHandle sequence = makeSequence(engine.tweens());
    sequence.then(scaleTo(tile, 4.0f, 1).withEase(Ease::Linear)).then(scaleTo(tile, 2.0f, 1).withEase(Ease::Linear));
    advance(1.5);
    // Halfway from 4 to 2 is 3. Had the second step read its start when it was created, at scale
    // 1, this would be 1.5.
    EXPECT_NEAR(tile.localScale().x, 3, 1e-3f);
}

TEST_F(Sequences, LoopedSequencesReplayTheirStepsAndCalls) {
    // The hint pulse: up to 1.08 and back to 1, 0.5 s each, for ever.
    int pulses = 0;
    SequenceHandle pulse = makeSequence(engine.tweens());
    pulse.then(scaleTo(tile, 1.08f, 0.5).withEase(Ease::Linear))
        .then(scaleTo(tile, 1.0f, 0.5).withEase(Ease::Linear))
        .thenCall([&] { ++pulses; });
    pulse.repeatForever();
    // One loop lasts 1 s, so this is three loops and 0.25 s of a fourth, halfway up: 1 + 0.08 / 2
    // = 1.04.
    advance(3.25);
    EXPECT_EQ(pulses, 3);
    EXPECT_NEAR(tile.localScale().x, 1.04f, 1e-3f);
    // Three whole loops later the phase is the same, so the scale must match and each loop end
    // must have run its call.
    engine.tick(3);  // three loop ends inside one frame
    EXPECT_EQ(pulses, 6);
    EXPECT_NEAR(tile.localScale().x, 1.04f, 1e-3f);

    SceneObject& other = engine.createObject("Other");
    SequenceHandle swing = makeSequence(engine.tweens());
    swing.then(moveLocal(other, Axis::X, 10, 1).withEase(Ease::Linear));
    swing.repeat(2, LoopMode::BackAndForth);
    // The second loop runs backwards, so 0.5 s into it x is back at 5; it ends where it began, at
    // 0.
    advance(1.5);
    EXPECT_NEAR(other.localPosition().x, 5, 1e-3f);
    advance(0.6);
    EXPECT_EQ(other.localPosition().x, 0);
    EXPECT_FALSE(swing.isRunning());
}

TEST_F(Sequences, FinishingASequenceEndsEveryStepAndRunsEveryCall) {
    SequenceHandle sequence = build();
    advance(0.1);
    // Not even the call at 0.2 s has run yet, and no frame follows, so finish() itself must run
    // the whole timeline in order.
    sequence.finish();
    EXPECT_EQ(tile.localPosition(), (Vec3{10, 5, 0}));
    EXPECT_EQ(journal, kOrder);
}

TEST_F(Sequences, StepsMustBeFreshAndLeaveTheRunner) {
    TweenHandle running = moveLocal(tile, Axis::X, 10, 1);
    advance(0.1);
    SequenceHandle sequence = makeSequence(engine.tweens());
    testsupport::LogCapture log;
    // The first is already under way and the second handle is empty. The chain carries on past
    // both, and the fresh scale tween is still accepted.
    sequence.then(running).then(TweenHandle{}).then(scaleTo(tile, 2.0f, 1));
    EXPECT_TRUE(log.contains("cannot become a step"));
    frames(1);
    // The scale tween now belongs to the sequence and is not counted on its own.
    EXPECT_EQ(engine.tweens().runningCount(), 2u) << "the running move and the sequence";
}
