#include "Recorder.h"

#include "platform/tweening/Tweening.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A hook added or removed by a hook takes effect from the next pass; adding many from
// inside a pass must not move the list being walked (the sanitizer build catches that).
TEST(FrameHooks, AddedOrRemovedWhileHooksRunTakeEffectAfterThePass) {
    CoreFixture f;
    std::vector<std::string> ran;
    int removable = 0;
    f.scene.AddSystem(FramePhase::Input, [&] {
        ran.push_back("first@" + std::to_string(Time::FrameCount()));
        if (Time::FrameCount() != 0) return;
        for (int i = 0; i < 64; ++i)
            f.scene.AddSystem(FramePhase::Input, [&, i] {
                if (i == 0) ran.push_back("added@" + std::to_string(Time::FrameCount()));
            });
        f.scene.RemoveSystem(removable);
    });
    removable = f.scene.AddSystem(FramePhase::Input, [&] { ran.push_back("removable@" + std::to_string(Time::FrameCount())); });
    f.Frames(2);
    EXPECT_EQ(ran, (std::vector<std::string>{"first@0", "first@1", "added@1"}));
}

// Every facility's state belongs to its scene: what one scene left pending is gone with it.
TEST(FrameHooks, AScenesFacilitiesGoWithIt) {
    int calls = 0;
    {
        CoreFixture f;
        auto* r = GameObject::Create("A")->AddComponent<Recorder>();
        Tweening::DelayedCall(r, 0.5f, Callback::Lambda(r, [&calls] { ++calls; }));
        EXPECT_EQ(Tweening::ActiveCount(), 1u);
    }
    EXPECT_EQ(Tweening::ActiveCount(), 0u) << "outside a scene";
    CoreFixture f;
    EXPECT_EQ(Tweening::ActiveCount(), 0u);
    f.Frames(60);
    EXPECT_EQ(calls, 0);
}
