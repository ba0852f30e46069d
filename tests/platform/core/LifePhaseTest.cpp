/*
 * Runs small scenes frame by frame and checks when component events fire and what copying,
 * destroying and looking up do. A test builds objects under a CoreFixture, moves time on with
 * Frames() and reads the rows its Recorder components left in PhaseLog(), which Only() cuts down
 * to the phases in question. The log is shared, so tests that care only for later events clear it
 * after their set-up.
 */
#include "Recorder.h"

#include <gtest/gtest.h>

namespace {
using Rows = std::vector<PhaseRow>;

// The tag is written after AddComponent returns. On an active object Awake and OnEnable have run
// by then and log an empty tag; on an inactive one they are still to come and log the given tag.
Recorder* AddRecorder(GameObject* go, const char* tag) {
    auto* r = go->AddComponent<Recorder>();
    r->tag = tag;
    return r;
}

// Only the rows of the given phases, to keep tables short.
Rows Only(std::initializer_list<const char*> phases) {
    Rows out;
    // The log is the outer loop, so rows stay in the order they happened, whatever order the
    // phases are named in.
    for (auto& r : PhaseLog())
        for (auto* p : phases)
            if (r.phase == p) out.push_back(r);
    return out;
}
}  // namespace

TEST(LifePhase, CreationThenFirstFrameThenUpdates) {
    CoreFixture f;
    // Created before frame 0: the tag is set after Awake/OnEnable ran, so they log untagged.
    auto* go = GameObject::Create("A");
    go->AddComponent<Recorder>()->tag = "a";
    f.Frames(2);
    // Frame 0's fixed step comes before first frames, and frame 1 (clock 1/60) has none due.
    Rows expected{{0, "", "Awake"},  {0, "", "OnEnable"},   {0, "a", "Start"},     {0, "a", "Update"},
                  {0, "a", "LateUpdate"}, {1, "a", "Update"}, {1, "a", "LateUpdate"}};
    // FixedUpdate is asked for though no row expects it, which proves that neither frame ran one
    // for this component.
    EXPECT_EQ(Only({"Awake", "OnEnable", "Start", "Update", "LateUpdate", "FixedUpdate"}), expected);
}

TEST(LifePhase, FixedStepsFollowTheGameClock) {
    CoreFixture f;
    AddRecorder(GameObject::Create("A"), "a");
    f.Frames(7);  // clocks 0 .. 0.1; fixed steps at 0.02 .. 0.1 after frame 0's
    Rows fixed = Only({"FixedUpdate"});
    std::vector<int> frames;
    for (auto& r : fixed) frames.push_back(r.frame);
    // 0.02 s is due in frame 2 (clock 0.0333), 0.04 in frame 3 (0.05), 0.06 in frame 4 (0.0667),
    // 0.08 in frame 5 (0.0833), 0.10 in frame 6 (0.1).
    EXPECT_EQ(frames, (std::vector<int>{2, 3, 4, 5, 6}));
}

TEST(LifePhase, CopyRunsEverySetUpBeforeAnyFirstFrame) {
    CoreFixture f;
    auto* proto = GameObject::Create("Proto");
    // Switched off before the recorders go on, so their Awake is still to come when the tree is
    // copied.
    proto->SetActive(false);
    AddRecorder(proto, "p");
    auto* child = GameObject::Create("Child", proto->GetTransform());
    AddRecorder(child, "c");
    f.Frames(1);
    PhaseLog().clear();
    GameObject* copy = f.scene.Instantiate(*proto);
    EXPECT_TRUE(PhaseLog().empty()) << "an inactive source gives an inactive copy";
    // Activation goes parent first and runs both Awake and OnEnable of p before Awake of c; the
    // two Start calls wait for the next frame.
    copy->SetActive(true);
    f.Frames(1);
    // Activated between frames 0 and 1: set-up at once, first frames in frame 1.
    Rows expected{{0, "p", "Awake"}, {0, "p", "OnEnable"}, {0, "c", "Awake"}, {0, "c", "OnEnable"},
                  {1, "p", "Start"}, {1, "c", "Start"}};
    EXPECT_EQ(Only({"Awake", "OnEnable", "Start"}), expected);
}

TEST(LifePhase, DeactivationDisablesTheSubtreeAndReactivationEnablesIt) {
    CoreFixture f;
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B", a->GetTransform());
    AddRecorder(a, "a");
    AddRecorder(b, "b");
    f.Frames(1);
    PhaseLog().clear();
    // Only a's own flag changes. b keeps ActiveSelf() true, which is why reactivating a alone
    // brings b back.
    a->SetActive(false);
    EXPECT_FALSE(b->ActiveInHierarchy());
    EXPECT_TRUE(b->ActiveSelf());
    f.Frames(1);  // no updates while inactive
    a->SetActive(true);
    f.Frames(1);
    Rows expected{{0, "a", "OnDisable"}, {0, "b", "OnDisable"}, {1, "a", "OnEnable"}, {1, "b", "OnEnable"},
                  {2, "a", "Update"}, {2, "b", "Update"}};
    // Awake and Start are in the filter to show that reactivation repeats neither.
    EXPECT_EQ(Only({"OnEnable", "OnDisable", "Update", "Awake", "Start"}), expected);
}

TEST(LifePhase, DestructionDisablesFirstAndTheHandleReadsNoneAtOnce) {
    CoreFixture f;
    auto* a = GameObject::Create("A");
    auto* r = AddRecorder(a, "a");
    auto* child = GameObject::Create("C", a->GetTransform());
    Ref<GameObject> ra(a), rc(child);
    Ref<Recorder> rr(r);
    f.Frames(1);
    PhaseLog().clear();
    f.scene.Destroy(a);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rc) << "the subtree goes with it";
    EXPECT_FALSE(rr);
    EXPECT_EQ(f.scene.Find("A"), nullptr);
    EXPECT_EQ(Only({"OnDisable", "OnDestroy", "Update"}), (Rows{{0, "a", "OnDisable"}, {0, "a", "OnDestroy"}}));
    // Taken after Destroy: a and its child still count here although their handles read none, and
    // the next frame takes off exactly these 2.
    size_t before = f.scene.ObjectCount();
    f.Frames(1);
    EXPECT_EQ(f.scene.ObjectCount(), before - 2) << "freed at the end of the frame";
    f.scene.Destroy(ra.Get());  // through a dead handle: nothing happens
}

TEST(LifePhase, ComponentCreatedDuringUpdateStartsNextFrame) {
    CoreFixture f;
    struct Spawner : Component {
        bool done = false;
        void Update() override {
            // Without this guard each Update would add another recorder, and more than the one
            // expected Start would be logged.
            if (done) return;
            done = true;
            GetGameObject()->AddComponent<Recorder>()->tag = "late";
        }
    };
    GameObject::Create("A")->AddComponent<Spawner>();
    f.Frames(3);
    Rows starts = Only({"Start"});
    ASSERT_EQ(starts.size(), 1u);
    // Frame 0 was already in its updates when the recorder was added, past the point for first
    // frames, so Start and the first Update both fall in frame 1.
    EXPECT_EQ(starts[0].frame, 1);
    EXPECT_EQ(Only({"Update"}).front().frame, 1);
}

TEST(LifePhase, LevelBuiltFromAFirstFrameStartsInTheSameStep) {
    CoreFixture f;
    auto* proto = GameObject::Create("Level");
    proto->SetActive(false);
    AddRecorder(proto, "level");
    struct Builder : Component {
        Ref<GameObject> proto;
        // Runs inside frame 0's step of first frames, and the copy activated here still gets its
        // Start in that step, unlike a component added from an Update.
        void Start() override {
            auto* copy = Scene::Current()->Instantiate(*proto.Get());
            copy->SetActive(true);
        }
    };
    // proto is set after AddComponent, in time only because Start waits for Frames(1); an Awake
    // would find the reference empty.
    GameObject::Create("GSM")->AddComponent<Builder>()->proto = proto;
    f.Frames(1);
    EXPECT_EQ(Only({"Start"}), (Rows{{0, "level", "Start"}}));
}

TEST(LifePhase, DisabledComponentGetsNoUpdateAndItsFirstFrameWaits) {
    CoreFixture f;
    auto* r = AddRecorder(GameObject::Create("A"), "a");
    // Start is held back, not dropped: frames 0 and 1 pass without it, then frame 2 runs Start and
    // Update in that order.
    r->SetEnabled(false);
    f.Frames(2);
    EXPECT_TRUE(Only({"Start", "Update"}).empty());
    r->SetEnabled(true);
    f.Frames(1);
    EXPECT_EQ(Only({"Start", "Update"}), (Rows{{2, "a", "Start"}, {2, "a", "Update"}}));
}

TEST(LifePhase, CopyRemapsReferencesInsideTheTreeAndKeepsOthers) {
    CoreFixture f;
    auto* outside = GameObject::Create("Outside");
    auto* src = GameObject::Create("Src");
    auto* inner = GameObject::Create("Inner", src->GetTransform());
    auto* r1 = AddRecorder(src, "r1");
    r1->other = inner;
    auto* r2 = AddRecorder(inner, "r2");
    r2->other = outside;
    GameObject* copy = f.scene.Instantiate(*src);
    EXPECT_EQ(copy->GetName(), "Src");
    auto* c1 = copy->GetComponent<Recorder>();
    auto* c2 = copy->GetTransform()->Find("Inner")->GetGameObject()->GetComponent<Recorder>();
    EXPECT_EQ(c1->tag, "r1");
    EXPECT_EQ(c1->other.Get(), c2->GetGameObject()) << "inside: points to the copy";
    EXPECT_EQ(c2->other.Get(), outside) << "outside: unchanged";
}

namespace {
// A class below a registered component that registers nothing of its own, and an
// interface beside Component: the lookup by registered type must still answer as a cast.
struct PlainRecorder : Recorder {};
struct Marker {
    virtual ~Marker() = default;
};
// Marker is a second base, so its part may sit at another address than the Component part; the
// lookup has to return the converted pointer.
struct MarkedComponent : Component, Marker {};
}  // namespace

TEST(LifePhase, ComponentLookupFindsBasesSubclassesAndInterfaces) {
    CoreFixture f;
    auto* go = GameObject::Create("A");
    auto* marked = go->AddComponent<MarkedComponent>();
    auto* plain = go->AddComponent<PlainRecorder>();
    EXPECT_EQ(go->GetComponent<Recorder>(), plain) << "a subclass through its registered base";
    EXPECT_EQ(go->GetComponent<PlainRecorder>(), plain);
    EXPECT_EQ(go->GetComponent<Marker>(), static_cast<Marker*>(marked)) << "an interface";
    EXPECT_EQ(go->GetComponent<Transform>(), go->GetTransform());
    EXPECT_EQ(go->GetComponent<Component>(), go->GetTransform()) << "the first of all";
    auto* other = GameObject::Create("B");
    other->AddComponent<Recorder>();
    EXPECT_EQ(other->GetComponent<PlainRecorder>(), nullptr) << "a base is not its subclass";
}
