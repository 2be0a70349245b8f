// Each named curve against values worked out by hand from its formula.
#include <gtest/gtest.h>

#include "engine/tween/Easing.h"

using namespace engine;

namespace {

// Drives applyEase from a table with one row per curve, sampling each at 0, 0.25, 0.5 and 1. The
// inner samples allow a small rounding error, while the ends must be exact. A second test passes
// times outside 0 to 1.
struct Row {
    Ease ease;
    const char* name;
    float quarter;  // value at t = 0.25
    // The in-out rows all have 0.5 here by symmetry, so their shape shows only in the quarter
    // column.
    float half;     // value at t = 0.5
};

// s = 1.70158 for the back curves (2.5949095 for in-out); bounce pieces 7.5625 t² + {0, .75, .9375, .984375}.
const Row kRows[] = {
    {Ease::Linear, "linear", 0.25f, 0.5f},
    {Ease::InQuad, "in-quad", 0.0625f, 0.25f},
    {Ease::OutQuad, "out-quad", 0.4375f, 0.75f},
    {Ease::InOutQuad, "in-out-quad", 0.125f, 0.5f},
    {Ease::InCubic, "in-cubic", 0.015625f, 0.125f},
    {Ease::OutCubic, "out-cubic", 0.578125f, 0.875f},
    {Ease::InOutCubic, "in-out-cubic", 0.0625f, 0.5f},
    {Ease::InQuint, "in-quint", 0.0009765625f, 0.03125f},
    {Ease::OutQuint, "out-quint", 0.7626953125f, 0.96875f},
    {Ease::InOutQuint, "in-out-quint", 0.015625f, 0.5f},
    {Ease::InExpo, "in-expo", 0.0055242717f, 0.03125f},    // 2^(10(t-1))
    {Ease::OutExpo, "out-expo", 0.8232233047f, 0.96875f},  // 1 - 2^(-10t)
    {Ease::InOutExpo, "in-out-expo", 0.015625f, 0.5f},
    {Ease::InBack, "in-back", -0.0641365625f, -0.0876975f},
    {Ease::OutBack, "out-back", 0.8174096875f, 1.0876975f},
    {Ease::InOutBack, "in-out-back", -0.0996818438f, 0.5f},
    {Ease::InBounce, "in-bounce", 0.02734375f, 0.234375f},
    {Ease::OutBounce, "out-bounce", 0.47265625f, 0.765625f},
    {Ease::InOutBounce, "in-out-bounce", 0.1171875f, 0.5f},
};

}  // namespace

TEST(Easing, EveryCurveMatchesItsFormulaAndLandsExactlyOnItsEnds) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        // The plain in-expo formula gives 2^-10, about 0.001, at t = 0, so an exact zero needs the
        // end treated separately.
        EXPECT_EQ(applyEase(row.ease, 0.0f), 0.0f);
        EXPECT_NEAR(applyEase(row.ease, 0.25f), row.quarter, 1e-6f);
        EXPECT_NEAR(applyEase(row.ease, 0.5f), row.half, 1e-6f);
        // Likewise 1 - 2^-10 is about 0.999 for out-expo.
        EXPECT_EQ(applyEase(row.ease, 1.0f), 1.0f);
        EXPECT_EQ(easeFunction(row.ease)(0.25f), applyEase(row.ease, 0.25f));
    }
}

TEST(Easing, TimeOutsideTheUnitRangeIsClamped) {
    EXPECT_EQ(applyEase(Ease::OutBack, -0.5f), 0.0f);
    // Only the time is clamped, not the result: unclamped, 2^(10(3-1)) would be 1048576, yet
    // out-back may still exceed 1 inside the range.
    EXPECT_EQ(applyEase(Ease::InExpo, 3.0f), 1.0f);
}
