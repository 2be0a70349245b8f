// Rolling counter steps and digit slots, the money format and roller, and the three-day count-down.
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "services/counters/JumpingNumberTextComponent.h"
#include "services/counters/RollValue.h"
#include "services/counters/TimeReciprocal.h"
#include "tests/support/EngineFixture.h"

using namespace ToolUtil;

namespace {

// Covers three counters that change a label over time: one rolls integer digits through paired
// text slots, one interpolates a money value, one shows the time left until a stored end. The
// fixtures for the first and last build their object inactive, set the public fields and then
// activate it, so the component does not wake half wired. From there the tests start a change,
// advance the simulated clock by a chosen amount and compare internal state with the displayed
// text.
class JumpingNumberTest : public testsupport::EngineTest {
protected:
    JumpingNumberTextComponent* counter = nullptr;
    std::vector<engine::Text*> visible, standby;
    int completions = 0;

    void SetUp() override {
        auto& root = engine.createObject("Counter");
        root.setActive(false);
        counter = &root.addComponent<JumpingNumberTextComponent>();
        for (int i = 0; i < 5; ++i) {
            auto& slot = root.createChild("Digit" + std::to_string(i));
            slot.setSize({40, 60});
            // Slot 0 sits rightmost and each further slot 40 to the left, so index 0 is the ones
            // digit; display() walks the list backwards for that reason.
            slot.setLocalPosition({-40.0f * static_cast<float>(i), 0, 0});
            visible.push_back(&slot.addComponent<engine::Text>());
            auto& spare = root.createChild("Spare" + std::to_string(i));
            spare.setSize({40, 60});
            standby.push_back(&spare.addComponent<engine::Text>());
            counter->_numbers.push_back(visible.back());
            counter->_unactiveNumbers.push_back(standby.back());
        }
        counter->OnComplete = [this] { ++completions; };
        root.setActive(true);
    }
    // The digits as a reader sees them: the slot sitting on each baseline, highest first.
    std::string display() {
        std::string text;
        for (auto it = counter->_numbers.rbegin(); it != counter->_numbers.rend(); ++it) text += (*it)->text();
        return text;
    }
};

TEST_F(JumpingNumberTest, CountsUpInStepsOfThirtyFourAndLandsOnTheTarget) {
    counter->Change(0, 1000);
    // 1000 over 30 steps is 33.3, rounded up to 34; rounded down, 30 steps would reach just 990.
    EXPECT_EQ(counter->speed(), 34);
    EXPECT_EQ(counter->shown(), 34) << "the first step is taken at once";
    // 28 intervals on top of the immediate step make 29 steps, 34 * 29 = 986. The extra
    // millisecond keeps the clock clear of the boundary.
    advance(0.05 * 28 + 0.001);
    EXPECT_EQ(counter->shown(), 34 * 29);
    EXPECT_EQ(completions, 0);
    // The next step would give 986 + 34 = 1020, past the target, so it is cut to 1000 and the
    // change ends.
    advance(0.05);
    EXPECT_EQ(counter->shown(), 1000) << "the 30th step is clamped";
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(counter->isJumping());
    advance(0.2);
    EXPECT_EQ(display(), "01000") << "a short number shows leading zeros";
}

TEST_F(JumpingNumberTest, CountsDownAndRollsDigitsTheOtherWay) {
    counter->Change(100, 0);
    // -100 / 30 is -3.3, which becomes -3, so the first step shows 97 and the ones digit goes from
    // 0 to 7.
    EXPECT_EQ(counter->speed(), -3);
    EXPECT_EQ(counter->shown(), 97);
    // While a digit rolls down, the new one comes in from above.
    EXPECT_EQ(counter->_numbers[0]->object().localPosition().y, 60) << "the new ones digit starts one height above";
    advance(2.0);
    EXPECT_EQ(counter->shown(), 0);
    EXPECT_EQ(display(), "00000");
    for (const auto& slot : counter->_numbers) EXPECT_EQ(slot->object().localPosition().y, 0);
}

TEST_F(JumpingNumberTest, DigitSlotsRollOnlyWhereTheDigitChanges) {
    counter->SetNumber(1234, false);
    EXPECT_EQ(display(), "01234");
    // A change of 2 still moves by 1 a step, so the first step shows 1235: 4 becomes 5 in the ones
    // and no other digit differs.
    counter->Change(1234, 1236);
    // One step of +1 a frame: the ones slot swaps roles, the others stay.
    EXPECT_EQ(counter->_numbers[0], standby[0]);
    EXPECT_EQ(counter->_numbers[1], visible[1]);
    EXPECT_EQ(standby[0]->object().localPosition().y, -60) << "the new digit starts one digit height below";
    advance(0.2);
    EXPECT_EQ(display(), "01236");
    EXPECT_EQ(completions, 1);
}

TEST_F(JumpingNumberTest, ANewTargetInTheSameDirectionKeepsTheRunningChange) {
    counter->Change(0, 1000);
    advance(0.2);
    const int shown = counter->shown();
    // The start of 1000 is ignored while a change is running: 2000 / 30 gives 67, whereas a fresh
    // change from 1000 would step by 34.
    counter->Change(1000, 2000);
    EXPECT_EQ(counter->speed(), 67) << "the step of the whole change from 0 to 2000";
    EXPECT_EQ(counter->shown(), shown + 67) << "continues from what is shown";
    counter->setNumber(500);
    EXPECT_EQ(counter->number(), 500);
    advance(3);
    EXPECT_EQ(counter->shown(), 500);
}

TEST(FormatMoneyTest, TwoDecimalsWithOptionalRadix) {
    struct Case {
        double value;
        bool radix;
        const char* text;
    };
    // The 万 form divides by ten thousand (123456 gives 12.35) and the 亿 form by a hundred million
    // (2e9 gives 20.00). 99999 stays unscaled though it exceeds ten thousand, so the switch to 万
    // lies above it.
    for (const Case& c : {Case{-12.5, false, "-12.50"}, Case{0, false, "0.00"}, Case{123456, false, "123456.00"},
                          Case{123456, true, "12.35万"}, Case{99999, true, "99999.00"}, Case{2e9, true, "20.00亿"},
                          Case{-2e9, true, "-20.00亿"}, Case{1.005e9, true, "10.05亿"}})
        EXPECT_EQ(RollValue::formatMoney(c.value, 2, false, c.radix), c.text) << c.value << " radix " << c.radix;
}

class RollValueTest : public testsupport::EngineTest {};

TEST_F(RollValueTest, RollsOverItsDurationAndTheNextRollStartsFromThere) {
    auto& object = engine.createObject("Money");
    auto& label = object.addComponent<engine::Text>();
    auto& roller = object.addComponent<RollValue>();
    roller.tagDate0.label = &label;
    roller.setPrefix("$");
    frames(1);
    advance(0.5);
    EXPECT_NEAR(roller.tagDate0.tempValue, 50, 2) << "the start roll to 100 over one second";
    advance(0.55);
    EXPECT_EQ(label.text(), "$100.00");
    EXPECT_FALSE(roller.tagDate0.isRolling);

    // Heads for 150 over 500 ms, so a quarter of a second later it is halfway between 100 and 150.
    roller.addValue(roller.tagDate0, 50, true, 500);
    advance(0.25);
    EXPECT_NEAR(roller.tagDate0.tempValue, 125, 2);
    // Adds to the pending target and not to the 125 on display: 150 + 50 is the 200 expected
    // below, where 125 + 50 would give 175.
    roller.addValue(roller.tagDate0, 50, true, 0);
    EXPECT_NEAR(roller.tagDate0.startValue, 125, 2) << "restarts from the value shown";
    advance(0.55);
    EXPECT_EQ(label.text(), "$200.00");
    roller.addValue(roller.tagDate0, 10, false, 0);
    roller.setValue(7, roller.tagDate0);
    EXPECT_EQ(label.text(), "$7.00");
}

class TimeReciprocalTest : public testsupport::EngineTest {
protected:
    engine::Text* label = nullptr;
    TimeReciprocal& make() {
        auto& object = engine.createObject("Countdown");
        object.setActive(false);
        label = &object.addComponent<engine::Text>();
        auto& countdown = object.addComponent<TimeReciprocal>();
        countdown._timeReciprocalKey = "AwardCountdown";
        countdown._nowTimeText = label;
        object.setActive(true);
        frames(2);
        return countdown;
    }
};

TEST_F(TimeReciprocalTest, FirstShowingStoresAnEndThreeDaysAheadAndCountsDown) {
    make();
    EXPECT_EQ(engine.prefs().getString("AwardCountdown"), "2026-03-17 09:00:00");
    // 72 h less 50 min 51 s leaves 71 h 9 min 9 s. The single digits show that a running countdown
    // is not padded with zeros, unlike the 00h00m00s of an expired one.
    engine.simulatedClock()->advance(50 * 60 + 51);
    frames(1);
    EXPECT_EQ(label->text(), "71h9m9s");
}

TEST_F(TimeReciprocalTest, AnEndInThePastShowsZeroAtOnce) {
    engine.prefs().setString("AwardCountdown", "2026-03-10 09:00:00");
    auto& countdown = make();
    EXPECT_EQ(label->text(), "00h00m00s");
    EXPECT_FALSE(countdown.running());
}

TEST_F(TimeReciprocalTest, AnUnreadableEndTimeIsTreatedAsAbsent) {
    engine.prefs().setString("AwardCountdown", "17/03/2026 nine o'clock");
    testsupport::LogCapture log;
    auto& countdown = make();
    EXPECT_TRUE(countdown.running());
    EXPECT_EQ(engine.prefs().getString("AwardCountdown"), "2026-03-17 09:00:00");
    EXPECT_TRUE(log.contains("not a date-time"));
    // Adds three days to the end on the 17th, not to the present time, and so arrives at the 20th.
    countdown.AddTime();
    EXPECT_EQ(engine::formatDateTime(countdown.endTime()), "2026-03-20 09:00:00");
}

}  // namespace
