/*
 * These tests check AnimationCurve, which passes a cubic Hermite curve through keys given as time,
 * value, incoming tangent and outgoing tangent. Expected values are worked out by hand from the
 * Hermite formula, mostly at midpoints and quarters. Outside its keys a curve holds the nearest
 * end value. Where a result must be exact, such as a key's value or a linear unit curve, the tests
 * compare for equality instead of closeness.
 */
#include "platform/core/AnimationCurve.h"

#include <gtest/gtest.h>

#include <limits>

TEST(AnimationCurveTest, NoKeysAndSingleKey) {
    AnimationCurve empty;
    EXPECT_EQ(empty.Evaluate(-1.0f), 0.0f);
    EXPECT_EQ(empty.Evaluate(0.5f), 0.0f);

    // The tangents are deliberately not zero: with a single key there is no segment to apply them
    // to, so the value holds on both sides.
    AnimationCurve single({{0.3f, 2.5f, 7.0f, -3.0f}});
    for (float t : {-10.0f, 0.0f, 0.3f, 0.5f, 10.0f}) EXPECT_EQ(single.Evaluate(t), 2.5f) << t;
}

TEST(AnimationCurveTest, LinearUnitCurveIsExactlyTheProgress) {
    AnimationCurve c = AnimationCurve::Linear(0, 0, 1, 1);
    ASSERT_EQ(c.Length(), 2);
    EXPECT_EQ(c.Keys()[0].outTangent, 1.0f);
    EXPECT_EQ(c.Keys()[1].inTangent, 1.0f);
    // The tween scheduler's 60 fps steps, not only the dyadic fractions.
    for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f / 60.0f, 0.1f, 0.7f}) EXPECT_EQ(c.Evaluate(t), t) << t;
}

TEST(AnimationCurveTest, LinearGeneralCurveAndClamping) {
    // The slope is (20 - 10) / (3 - 1) = 5, so at 1.5 the value is 10 + 0.5 * 5 = 12.5.
    AnimationCurve c = AnimationCurve::Linear(1, 10, 3, 20);  // slope 5
    EXPECT_EQ(c.Keys()[0].outTangent, 5.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(1.5f), 12.5f);
    EXPECT_FLOAT_EQ(c.Evaluate(2.0f), 15.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(2.5f), 17.5f);
    EXPECT_EQ(c.Evaluate(0.0f), 10.0f);
    EXPECT_EQ(c.Evaluate(3.0f), 20.0f);
    EXPECT_EQ(c.Evaluate(99.0f), 20.0f);
    // NaN is neither before nor after any key. It must give the first value and not spread into
    // whatever is animated.
    EXPECT_EQ(c.Evaluate(std::numeric_limits<float>::quiet_NaN()), 10.0f);
}

TEST(AnimationCurveTest, HermiteWithFlatAndSteepTangents) {
    // Flat tangents from 0 to 1: smoothstep, 3s^2 - 2s^3.
    AnimationCurve smooth({{0, 0, 0, 0}, {1, 1, 0, 0}});
    // 3 * 0.0625 - 2 * 0.015625 = 0.15625.
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.75f), 0.84375f);

    // A bump: 0 -> 0 leaving with slope 4 and arriving with -4 is 4 s (1 - s).
    AnimationCurve bump({{0, 0, 0, 4}, {1, 0, -4, 0}});
    EXPECT_FLOAT_EQ(bump.Evaluate(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(bump.Evaluate(0.25f), 0.75f);
}

TEST(AnimationCurveTest, TangentsAreScaledByTheKeyInterval) {
    // The same shape stretched over [0, 2] with tangents halved must give the same values.
    AnimationCurve unit({{0, 0, 0, 2}, {1, 1, 0.5f, 0}});
    // Tangents are slopes per unit of time, so each is multiplied by the interval of 2: 1 becomes
    // 2 and 0.25 becomes 0.5, as in the unit curve.
    AnimationCurve stretched({{0, 0, 0, 1}, {2, 1, 0.25f, 0}});
    for (float s : {0.1f, 0.25f, 0.5f, 0.75f, 0.9f})
        EXPECT_NEAR(stretched.Evaluate(2 * s), unit.Evaluate(s), 1e-6f) << s;
    // At the midpoint the end values weigh a half each and the tangents 1/8 and -1/8: 0.5 + 0.25 -
    // 0.0625 = 0.6875.
    EXPECT_FLOAT_EQ(unit.Evaluate(0.5f), 0.6875f);
}

TEST(AnimationCurveTest, ThreeKeysUseTheirOwnSegmentAndHitEveryKey) {
    // A bounce-like curve: up past 1, back to 1.
    AnimationCurve c({{0, 0, 0, 0}, {0.6f, 1.2f, 0, 0}, {1, 1, 0, 0}});
    EXPECT_FLOAT_EQ(c.Evaluate(0.6f), 1.2f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.3f), 0.6f);  // smoothstep midpoint of the first segment
    // 0.8 lies halfway between the keys at 0.6 and 1, so the value is halfway between 1.2 and 1.
    EXPECT_FLOAT_EQ(c.Evaluate(0.8f), 1.1f);  // and of the second
    EXPECT_EQ(c.Evaluate(1.0f), 1.0f);
}

TEST(AnimationCurveTest, KeysAreKeptInTimeOrder) {
    // The keys are passed in reverse and must be sorted, since finding a segment relies on their
    // order.
    AnimationCurve c({{1, 1, 0, 0}, {0, 0, 0, 0}});
    EXPECT_EQ(c.Keys()[0].time, 0.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 0.5f);
    // Added last but due in the middle, so it has to end up at index 1.
    c.AddKey({0.5f, 2, 0, 0});
    ASSERT_EQ(c.Length(), 3);
    EXPECT_EQ(c.Keys()[1].value, 2.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 2.0f);
}

TEST(AnimationCurveTest, InfiniteTangentHoldsTheLeftValue) {
    float inf = std::numeric_limits<float>::infinity();
    // Put through the Hermite formula, an infinite tangent would give infinity or NaN, so the
    // segment must be treated as a step. It holds 3 up to the next key and takes 7 exactly there.
    AnimationCurve stepped({{0, 3, 0, inf}, {1, 7, 0, 0}});
    EXPECT_EQ(stepped.Evaluate(0.5f), 3.0f);
    EXPECT_EQ(stepped.Evaluate(0.999f), 3.0f);
    EXPECT_EQ(stepped.Evaluate(1.0f), 7.0f);
}
