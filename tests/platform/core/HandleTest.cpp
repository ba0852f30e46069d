#include "Recorder.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace {
struct Target : Component {
    int calls = 0;
    int last = 0;
    void Ping() { ++calls; }
    void Take(int v) { last = v; }
    bool Yes() { return true; }
    void Other() {}
};
}  // namespace

TEST(Handle, ReadsNoneOnceDestroyedEvenAfterTheSlotIsReused) {
    CoreFixture f;
    auto* a = GameObject::Create("A");
    Ref<GameObject> ra(a);
    Ref<Transform> rt(a->GetTransform());
    f.scene.Destroy(a);
    f.Frames(1);  // freed; its slot may now be reused
    auto* b = GameObject::Create("B");
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rt);
    EXPECT_NE(ra.Get(), b);
    EXPECT_TRUE(Ref<GameObject>(b));
}

TEST(Handle, DestroyingOneComponentLeavesTheObject) {
    CoreFixture f;
    auto* a = GameObject::Create("A");
    auto* r = a->AddComponent<Recorder>();
    Ref<Recorder> rr(r);
    f.scene.Destroy(r);
    EXPECT_FALSE(rr);
    EXPECT_EQ(a->GetComponent<Recorder>(), nullptr);
    f.Frames(1);
    EXPECT_TRUE(Ref<GameObject>(a));
    LogCapture logs;
    f.scene.Destroy(a->GetTransform());
    EXPECT_EQ(logs.Count(LogSeverity::Error), 1) << "a transform goes only with its object";
}

TEST(Callback, IdentityIsOwnerAndOperation) {
    CoreFixture f;
    auto* t1 = GameObject::Create("T1")->AddComponent<Target>();
    auto* t2 = GameObject::Create("T2")->AddComponent<Target>();
    EXPECT_EQ(Callback::Member(t1, &Target::Ping), Callback::Member(t1, &Target::Ping));
    EXPECT_FALSE(Callback::Member(t1, &Target::Ping) == Callback::Member(t2, &Target::Ping));
    EXPECT_FALSE(Callback::Member(t1, &Target::Ping) == Callback::Member(t1, &Target::Other));
    // Values carried do not change the identity.
    EXPECT_EQ(Callback::Bind(t1, &Target::Take, 3), Callback::Bind(t1, &Target::Take, 4));
    Callback::Bind(t1, &Target::Take, 7)();
    EXPECT_EQ(t1->last, 7);
}

TEST(Callback, DoesNothingOnceItsOwnerIsDestroyed) {
    CoreFixture f;
    auto* t = GameObject::Create("T")->AddComponent<Target>();
    Callback cb = Callback::Member(t, &Target::Ping);
    Condition cond = Condition::Member(t, &Target::Yes);
    cb();
    EXPECT_EQ(t->calls, 1);
    EXPECT_TRUE(cond());
    EXPECT_TRUE(cb.IsOwnerAlive());
    f.scene.Destroy(t->GetGameObject());
    EXPECT_FALSE(cb.IsOwnerAlive());
    cb();  // must not touch the destroyed component
    EXPECT_FALSE(cond());
    int freeCalls = 0;
    Callback::Free([&] { ++freeCalls; })();
    EXPECT_EQ(freeCalls, 1);
}
