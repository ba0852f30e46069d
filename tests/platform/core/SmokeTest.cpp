/*
 * Runs one frame over a one-object scene and checks that frame numbering starts at 0.
 */
#include "platform/core/Core.h"

#include <gtest/gtest.h>

TEST(CoreSmoke, CreatesAndRunsAFrame) {
    Scene scene;
    FrameLoop loop(scene, std::make_unique<FixedClock>(1.0 / 60));
    GameObject* go = GameObject::Create("A");
    ASSERT_NE(go, nullptr);
    loop.RunFrame();
    EXPECT_EQ(Time::FrameCount(), 0);
}
