// A slider's value never leaves its bounds, and listeners hear only real changes.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/Slider.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testsupport::EngineTest;

namespace {

// Applies one change at a time to a slider and checks that the value stays between the bounds,
// then follows what a listener and a fill image get from a series of changes. A bound that crosses
// the other pushes it along, and the value follows. Each table row pairs such a change with the
// bounds and value expected afterwards.
struct ClampCase {
    const char* what;
    std::function<void(Slider&)> change;  // applied to a slider at 0..10, value 5
    float min, max, value;
};

}  // namespace

// Combines the engine fixture with a table row as parameter, so each row starts on a fresh engine.
class SliderClamping : public EngineTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(SliderClamping, KeepsValueInBounds) {
    auto& slider = engine.createObject("Slider").addComponent<Slider>();
    // The maximum must be raised before the value is set, because a value is clamped to the bounds
    // in force at that moment.
    slider.setMaxValue(10);
    slider.setValue(5);
    GetParam().change(slider);
    EXPECT_FLOAT_EQ(slider.minValue(), GetParam().min) << GetParam().what;
    EXPECT_FLOAT_EQ(slider.maxValue(), GetParam().max) << GetParam().what;
    EXPECT_FLOAT_EQ(slider.value(), GetParam().value) << GetParam().what;
}

// Raising the minimum to 20 passes the maximum of 10, so all three numbers become 20. A normalized
// 0.25 on 0..10 gives 2.5. NaN leaves the 5 from the setup. With whole numbers, 7.3 rounds to 7,
// which is within 7.4.
INSTANTIATE_TEST_SUITE_P(
    Table, SliderClamping,
    ::testing::Values(
        ClampCase{"value above max", [](Slider& s) { s.setValue(12); }, 0, 10, 10},
        ClampCase{"value below min", [](Slider& s) { s.setValue(-1); }, 0, 10, 0},
        ClampCase{"min raised above value", [](Slider& s) { s.setMinValue(7); }, 7, 10, 7},
        ClampCase{"max lowered below value", [](Slider& s) { s.setMaxValue(3); }, 0, 3, 3},
        ClampCase{"min raised above max drags max", [](Slider& s) { s.setMinValue(20); }, 20, 20, 20},
        ClampCase{"max lowered below min drags min", [](Slider& s) { s.setMaxValue(-4); }, -4, -4, -4},
        ClampCase{"NaN ignored", [](Slider& s) { s.setValue(std::nanf("")); }, 0, 10, 5},
        ClampCase{"normalized", [](Slider& s) { s.setNormalizedValue(0.25f); }, 0, 10, 2.5f},
        ClampCase{"whole numbers round", [](Slider& s) { s.setWholeNumbers(true); s.setValue(6.6f); }, 0, 10, 7},
        ClampCase{"rounding stays inside a fractional bound",
                  [](Slider& s) { s.setWholeNumbers(true); s.setMaxValue(7.4f); s.setValue(7.3f); }, 0, 7.4f, 7}));

TEST_F(EngineTest, SliderNotifiesOnlyRealChangesAndDrivesItsFill) {
    SceneObject& object = engine.createObject("Bar");
    auto& fill = object.createChild("Fill").addComponent<Image>();
    auto& slider = object.addComponent<Slider>();
    slider.setMaxValue(4);
    slider.setFillImage(&fill);
    std::vector<float> heard;
    slider.valueChanged().add([&](float value) { heard.push_back(value); });

    slider.setValue(3);
    slider.setValue(3);
    slider.setValue(9);       // clamped to 4
    slider.setMaxValue(2);    // the bound pulls the value along: a change
    slider.setMinValue(-10);  // value stays: no change
    EXPECT_EQ(heard, (std::vector<float>{3, 4, 2}));
    // The value 2 is at the maximum of 2, so the bar is full. Setting -4 on the range -10..2 gives
    // (-4 + 10) / 12 = 0.5.
    EXPECT_FLOAT_EQ(fill.fillAmount(), 1.0f);
    slider.setValue(-4);
    EXPECT_FLOAT_EQ(fill.fillAmount(), 0.5f);
}
