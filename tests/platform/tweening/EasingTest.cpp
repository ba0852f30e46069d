/*
 * Checks Easing::Evaluate against one table of expected values. Both tests walk that table, so a
 * new row is checked at its quarter points, at its ends and outside the unit range.
 */
#include "platform/tweening/Easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
struct EaseCase {
    const char* name;
    Ease ease;
    // Eased values may leave 0..1: OutBack is expected at about 1.088 halfway, so clamping the
    // result instead of the progress would fail.
    float quarter, half, threeQuarters;
};

// Reference values of the standard Penner formulas.
const EaseCase kCases[] = {
    {"Linear", Ease::Linear, 0.25f, 0.5f, 0.75f},
    {"InSine", Ease::InSine, 0.0761205f, 0.2928932f, 0.6173166f},
    {"OutSine", Ease::OutSine, 0.3826834f, 0.7071068f, 0.9238795f},
    {"InOutSine", Ease::InOutSine, 0.1464466f, 0.5f, 0.8535534f},
    {"InQuad", Ease::InQuad, 0.0625f, 0.25f, 0.5625f},
    {"OutQuad", Ease::OutQuad, 0.4375f, 0.75f, 0.9375f},
    {"InOutQuad", Ease::InOutQuad, 0.125f, 0.5f, 0.875f},
    {"InCirc", Ease::InCirc, 0.0317542f, 0.1339746f, 0.3385622f},
    {"OutCirc", Ease::OutCirc, 0.6614378f, 0.8660254f, 0.9682458f},
    {"InOutCirc", Ease::InOutCirc, 0.0669873f, 0.5f, 0.9330127f},
    {"OutBack", Ease::OutBack, 0.8174097f, 1.0876975f, 1.0641366f},
};
}  // namespace

TEST(EasingTest, ValuesAtQuarterFractions) {
    for (const EaseCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // The ends are compared exactly, without the tolerance used between them.
        EXPECT_EQ(Easing::Evaluate(c.ease, 0.0f), 0.0f);
        EXPECT_NEAR(Easing::Evaluate(c.ease, 0.25f), c.quarter, 1e-6f);
        EXPECT_NEAR(Easing::Evaluate(c.ease, 0.5f), c.half, 1e-6f);
        EXPECT_NEAR(Easing::Evaluate(c.ease, 0.75f), c.threeQuarters, 1e-6f);
        EXPECT_EQ(Easing::Evaluate(c.ease, 1.0f), 1.0f);
    }
}

TEST(EasingTest, ProgressOutsideUnitRangeIsClamped) {
    for (const EaseCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Easing::Evaluate(c.ease, -0.5f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(c.ease, 1.5f), 1.0f);
        // NaN compares false with everything, so a clamp must handle it deliberately to give 0.
        EXPECT_EQ(Easing::Evaluate(c.ease, std::numeric_limits<float>::quiet_NaN()), 0.0f);
    }
    // Just inside the ends the circular eases must not take square roots of negatives.
    EXPECT_FALSE(std::isnan(Easing::Evaluate(Ease::InCirc, 0.9999999f)));
    // With sqrt(1 - (t - 1)^2), t = 1e-7 leaves only about 2e-7 under the root, where rounding
    // matters.
    EXPECT_FALSE(std::isnan(Easing::Evaluate(Ease::OutCirc, 1e-7f)));
}
