/*
 * Checks how the cursor leans when it moves sideways and how it switches between its two hands.
 * The lean tests move the transform by hand between frames and read the angle after each one,
 * since the cursor works out its motion from one frame to the next. A first frame at rest is
 * needed to give it a position to compare with.
 */
#include "GuideFixture.h"

#include <vector>

using namespace Zestworks;
using namespace guide_test;

TEST(ZestCursorLean, LeansIntoHorizontalMotionAndEasesBackTheShortWay) {
    struct Case {
        const char* name;
        float move;                  // x change before the first of two frames
        float afterMove, afterRest;  // world z angle read back after each frame
    };
    const Case cases[] = {
        {"left", -10, 4, 3.2f},
        {"right", 10, 356, 356.8f},  // -4, then -3.2
    };
    for (const Case& c : cases) {
        // A new world for each case keeps the angle and position of the last one out of it.
        GuideWorld w;
        w.cursor->RotationPower = 2;
        w.Frames(1);  // at rest
        Transform* t = w.cursor->GetTransform();
        EXPECT_NEAR(t->eulerAngles().z, 0, 1e-3f) << c.name;
        // Moving by -10 with a power of 2 sets a target of 20 degrees. Each frame covers a fifth
        // of what is left, giving 4; with the target back at 0, the next frame gives 4 - 0.8 =
        // 3.2.
        t->SetPosition(t->position() + Vector3{c.move, 0, 0});
        w.Frames(1);
        EXPECT_NEAR(w.cursor->TargetAngle(), -2 * c.move, 1e-4f) << c.name;
        EXPECT_NEAR(t->eulerAngles().z, c.afterMove, 1e-3f) << c.name;
        w.Frames(1);
        EXPECT_NEAR(w.cursor->TargetAngle(), 0, 1e-4f) << c.name;
        EXPECT_NEAR(t->eulerAngles().z, c.afterRest, 1e-3f) << c.name;
    }
}

TEST_F(GuideFixture, CursorLeansAroundItsOwnRestAngle) {
    GameObject* go = GameObject::Create("Tilted");
    go->GetTransform()->SetEulerAngles({0, 0, 350});
    auto* c = go->AddComponent<ZestCursor>();
    c->RotationPower = 1;
    EXPECT_NEAR(c->DefaultZAngle(), 350, 1e-3f);
    Frames(1);
    go->GetTransform()->SetPosition({-30, 0, 0});  // target 380, that is 20 past 0
    Frames(1);
    EXPECT_NEAR(go->GetTransform()->eulerAngles().z, 356, 1e-3f);  // 350 + 30 x 0.2
}

TEST_F(GuideFixture, SetPressedShowsOneHandAtATime) {
    cursor->SetPressed(true);
    // The repeated call shows that pressing twice does not flip the hands back.
    cursor->SetPressed(true);
    EXPECT_TRUE(pressed->ActiveSelf());
    EXPECT_FALSE(released->ActiveSelf());
    cursor->SetPressed(false);
    EXPECT_FALSE(pressed->ActiveSelf());
    EXPECT_TRUE(released->ActiveSelf());
}
