#include "platform/render/HandShape.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Mathf.h"

// The guide places the cursor at a screen point: whatever its lean and press, the hand
// must point at that point, with the index finger on top and the tip just at the point.
TEST(HandShapeTest, FingertipStaysOnThePointAtAnyLeanAndPress) {
    const Vector2 tip{300, 400};
    const float height = 120;
    for (bool pressed : {false, true})
        for (float lean : {0.0f, 30.0f, -45.0f, 90.0f}) {
            SCOPED_TRACE(testing::Message() << "pressed " << pressed << " lean " << lean);
            std::array<RoundedShape, HandShapeMax> shapes;
            int n = BuildHandShapes(tip, height, pressed, lean, Color::White(), shapes);
            ASSERT_GT(n, 0);
            ASSERT_LE(n, HandShapeMax);
            const RoundedShape& finger = shapes[static_cast<size_t>(n - 1)];  // drawn last: on top
            float a = finger.rotation * Mathf::Deg2Rad;
            Vector2 up{-std::sin(a), std::cos(a)};
            Vector2 end = finger.center + up * (finger.size.y * 0.5f);
            EXPECT_LT(Vector2::Distance(end, tip), 0.05f * height);
            EXPECT_NEAR(finger.rotation, lean, 1e-4f);
        }
}

TEST(HandShapeTest, TintFadesEveryPartAndNoSizeDrawsNothing) {
    std::array<RoundedShape, HandShapeMax> shapes;
    int n = BuildHandShapes({0, 0}, 100, false, 0, {1, 1, 1, 0.5f}, shapes);
    for (int i = 0; i < n; ++i) EXPECT_FLOAT_EQ(shapes[static_cast<size_t>(i)].color.a, 0.5f);
    EXPECT_EQ(BuildHandShapes({0, 0}, 0, false, 0, Color::White(), shapes), 0);
}
