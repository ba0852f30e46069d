#include "platform/core/Core.h"
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {
class TapLog final : public Component {
public:
    std::vector<std::pair<int, Vector2>> downs;
    void Update() override {
        if (Input::GetPointerDown()) downs.push_back({Time::FrameCount(), Input::PointerPosition()});
    }
};

struct InputFixture {
    Scene scene;
    FrameLoop loop{scene, std::make_unique<FixedClock>(1.0 / 60.0)};
    TapLog* log = GameObject::Create("Game")->AddComponent<TapLog>();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.RunFrame();
    }
};
}  // namespace

// Between frames a press waits for the next frame and reads there for that frame only; two
// presses before one frame come one frame each.
TEST(Input, APressCountsForOneFrameAndPressesQueueOnePerFrame) {
    InputFixture f;
    f.Frames(1);
    Input::InjectPointerDown({10, 20});
    f.Frames(2);
    Input::InjectPointerDown({30, 40});
    Input::InjectPointerDown({50, 60});
    f.Frames(3);
    using Row = std::pair<int, Vector2>;
    EXPECT_EQ(f.log->downs, (std::vector<Row>{{1, {10, 20}}, {3, {30, 40}}, {4, {50, 60}}}));
    EXPECT_EQ(Input::PointerPosition(), (Vector2{50, 60}));
}

// The simulator injects from its own input step: the press counts in that same frame,
// whether its step runs before or after the sampling.
TEST(Input, APressInjectedDuringTheInputPhaseCountsForThatFrame) {
    InputFixture f;
    int pressAt = 3;
    f.scene.AddSystem(FramePhase::Input, [&] {
        if (Time::FrameCount() == pressAt) Input::InjectPointerDown({5, 5});
    });
    f.Frames(5);
    ASSERT_EQ(f.log->downs.size(), 1u);
    EXPECT_EQ(f.log->downs[0].first, 3);

    // During the per-frame operations it is too late for this frame: it counts next frame.
    f.log->downs.clear();
    struct LatePresser final : Component {
        void Update() override {
            if (Time::FrameCount() == 6) Input::InjectPointerDown({7, 7});
        }
    };
    GameObject::Create("Late")->AddComponent<LatePresser>();
    f.Frames(3);
    ASSERT_EQ(f.log->downs.size(), 1u);
    EXPECT_EQ(f.log->downs[0].first, 7);
}

TEST(Input, ANewSceneForgetsPressesOfTheOld) {
    {
        InputFixture f;
        f.Frames(1);
        Input::InjectPointerDown({1, 1});
    }
    InputFixture f;
    f.Frames(3);
    EXPECT_TRUE(f.log->downs.empty());
}
