#include "Recorder.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

// A delegate holds a small plain callable in place and any other on the heap; copies,
// moves and the call target copied out of it must call the same thing, with the same
// owner check, however the callable is held.
TEST(Callback, CopiesMovesAndCallTargetsCallAsTheDelegateDoes) {
    CoreFixture f;
    auto* owner = GameObject::Create("Owner");
    std::vector<std::string> calls;
    const std::string big(40, 'x');  // a capture that needs the heap
    const std::vector<std::pair<const char*, ValueCallback<int>>> cases = {
        {"in place", ValueCallback<int>::Lambda(owner, [&calls](int v) { calls.push_back("small" + std::to_string(v)); })},
        {"on the heap",
         ValueCallback<int>::Lambda(owner, [&calls, big](int v) { calls.push_back(big.substr(0, 3) + std::to_string(v)); })},
        {"member", ValueCallback<int>::Member(owner->AddComponent<Target>(), &Target::Take)},
    };
    for (const auto& [what, d] : cases) {
        SCOPED_TRACE(what);
        calls.clear();
        auto copy = std::make_unique<ValueCallback<int>>(d);
        ValueCallback<int> moved = std::move(*copy);
        copy.reset();  // the copy's callable went with the move
        const ValueCallback<int>::Target target = moved.CallTarget();
        d(1);
        moved(2);
        target(3);
        ASSERT_TRUE(moved && target);
        ValueCallback<int> assigned;
        assigned = moved;
        const ValueCallback<int>& same = assigned;
        assigned = same;  // onto itself: still callable
        assigned(4);
        if (std::string(what) != "member") {
            const std::string p = std::string(what) == "in place" ? "small" : "xxx";
            EXPECT_EQ(calls, (std::vector<std::string>{p + "1", p + "2", p + "3", p + "4"}));
        }
    }
    EXPECT_EQ(owner->GetComponent<Target>()->last, 4);

    std::vector<ValueCallback<int>::Target> targets;
    for (const auto& c : cases) targets.push_back(c.second.CallTarget());
    calls.clear();
    f.scene.Destroy(owner);
    for (const auto& t : targets) t(5);  // the owner is gone: none calls
    EXPECT_TRUE(calls.empty());
    // An owner gone before the delegate was made: neither it nor its target ever calls.
    const ValueCallback<int> late = ValueCallback<int>::Lambda(owner, [&calls](int) { calls.push_back("late"); });
    late(6);
    late.CallTarget()(6);
    EXPECT_TRUE(calls.empty());
}

TEST(Callback, MutableCallablesKeepTheirStateAndEmptyOnesMakeEmptyDelegates) {
    std::vector<int> seen;
    Callback counting = Callback::Free([&seen, n = 0]() mutable { seen.push_back(++n); });
    counting();
    counting();
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));

    void (*none)() = nullptr;
    const Callback fromNull = Callback::Free(none);
    const Condition fromEmpty = Condition::Free(std::function<bool()>());
    EXPECT_FALSE(fromNull);
    EXPECT_FALSE(fromEmpty);
    fromNull();
    EXPECT_FALSE(fromEmpty());
    EXPECT_FALSE(fromEmpty.CallTarget());
}
