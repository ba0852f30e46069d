// A tap's outcome does not hang on the frame time: at every frame time up to the loop's
// clamp, the same sounds and hub events come in the same order as at 60 frames a second,
// and a crash's hit effect plays where the part first touched.
#include "LevelBuilder.h"
#include "PuzzleWorld.h"

using namespace puzzle_test;

namespace {

const double kFrameTimes[] = {1.0 / 144, 1.0 / 120, 1.0 / 60, 1.0 / 30, 1.0 / 20, 0.1, 0.18, 0.25};

struct Outcome {
    std::vector<std::string> sounds, events;
    int lives = 0;
    Vector3 hitAt;
    float hitOffStruck = 0;  // how far the last hit lies outside the piece struck
};

using Build = void (*)(LevelBuilder&);

Outcome PlayAt(double dt, Build build, const char* struck) {
    WorldOptions o;
    o.dt = dt;
    PuzzleWorld w(o);
    {
        LevelBuilder b(w.prototype);
        b.im->lifeCount = 5;
        build(b);
    }
    w.Boot(true);
    w.StartLevel();
    w.sounds.clear();
    w.events.clear();
    w.Play({{0.2, "A1"}}, 4);
    w.RunFor(2);
    Outcome out;
    for (const Stamp& s : w.sounds) out.sounds.push_back(s.what);
    for (const Stamp& e : w.events) out.events.push_back(e.what);
    out.lives = w.lives->LifeCount();
    out.hitAt = w.particles->GetTransform()->position();
    GameObject* piece = struck ? w.scene.Find(struck) : nullptr;
    if (struck && !piece) out.hitOffStruck = INFINITY;
    if (piece) {
        // The effect stands one unit towards the camera from the contact point.
        const Vector3 p = out.hitAt + w.camera->GetTransform()->forward();
        const BoxCollider* box = piece->GetComponent<BoxCollider>();
        const Vector3 local = piece->GetTransform()->InverseTransformPoint(p) - box->center;
        const Vector3 scale = piece->GetTransform()->lossyScale();
        for (int k = 0; k < 3; ++k)
            out.hitOffStruck = std::max(out.hitOffStruck, (std::fabs(local[k]) - box->size[k] / 2) * std::fabs(scale[k]));
    }
    return out;
}

// A wrong order: the swing of A1 runs into the resting arm of another root above it.
void WrongOrder(LevelBuilder& b) {
    GameObject* blue = b.AddRoot("Blue");
    b.AddTurner(b.AddArm(blue), "A1", {0, 0, 0}, 0);
    b.AddSocketFor(blue, "BlueSocket", {0, 0, 0}, 180);
    GameObject* pink = b.AddRoot("Pink");
    b.AddTurner(b.AddArm(pink), "P1", {0, 3, 0}, -90);
}

// The tip ends the swing in its socket.
void SeatAtTheEnd(LevelBuilder& b) {
    GameObject* root = b.AddRoot("Root");
    b.AddTurner(b.AddArm(root), "A1", {0, 0, 0}, 0);
    b.AddSocketFor(root, "Socket", {0, 0, 0}, 180);
}

// The socket lies straight up, where the tip is fastest: one long frame jumps over it.
void SeatJumpedOver(LevelBuilder& b) {
    GameObject* root = b.AddRoot("Root");
    b.AddTurner(b.AddArm(root), "A1", {0, 0, 0}, 0);
    b.AddSocketFor(root, "Socket", {0, 0, 0}, 90);
}

// A three-joint arm whose tip, at radius 5, passes a thin pipe standing across its arc.
void LongArmPastThinPipe(LevelBuilder& b) {
    GameObject* root = b.AddRoot("Root");
    Arm* arm = b.AddArm(root);
    b.AddTurner(arm, "A1", {0, 0, 0}, 0, 2);
    b.AddTurner(arm, "A2", {2, 0, 0}, 0, 1.5f);
    b.AddTurner(arm, "A3", {3.5f, 0, 0}, 0, 1.5f);
    GameObject* pipe = b.AddBlock(b.level, "ThinPipe", Along({0, 0, 0}, 60, 4.5f), {0.6f, 0.1f, 0.3f});
    pipe->GetTransform()->SetLocalRotation(Quaternion::Euler(0, 0, 60));
}

// A hanging arm turns all the way round (up the right side first); it crashes three
// quarters along, on the left, and its return (the shorter way: on round, down the left)
// meets a second rock that the swing never reached.
void HitInTheReturn(LevelBuilder& b) {
    GameObject* root = b.AddRoot("Root");
    b.AddTurner(b.AddArm(root), "A1", {0, 0, 0}, -90);
    b.AddBlock(b.level, "Rock", Along({0, 0, 0}, 180, 1.2f), {0.3f, 0.3f, 0.3f});
    b.AddBlock(b.level, "Rock2", Along({0, 0, 0}, -110, 1.2f), {0.3f, 0.3f, 0.3f});
}

}  // namespace

TEST(SwingAtAnyFrameTime, GivesTheOutcomeOfSixtyHertz) {
    struct Case {
        const char* name;
        Build build;
        int hits, plugs;
        bool won;
        const char* struck;  // the piece the last hit strikes
    } cases[] = {
        {"a wrong order crashes", WrongOrder, 1, 0, false, "P1Pipe"},
        {"a seat at the end of the swing", SeatAtTheEnd, 0, 1, true, nullptr},
        {"a seat one frame could jump over", SeatJumpedOver, 0, 1, true, nullptr},
        {"a long arm past a thin pipe", LongArmPastThinPipe, 1, 0, false, "ThinPipe"},
        {"an obstacle hit in the return", HitInTheReturn, 2, 0, false, "Rock2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome base = PlayAt(1.0 / 60, c.build, c.struck);
        int hits = 0, plugs = 0;
        for (const std::string& s : base.sounds) {
            hits += s == "hit";
            plugs += s == "plug";
        }
        EXPECT_EQ(hits, c.hits);
        EXPECT_EQ(plugs, c.plugs);
        EXPECT_EQ(std::count(base.events.begin(), base.events.end(), "OnLevelCompleted"), c.won ? 1 : 0);
        for (double dt : kFrameTimes) {
            SCOPED_TRACE(dt);
            const Outcome o = PlayAt(dt, c.build, c.struck);
            EXPECT_EQ(o.sounds, base.sounds);
            EXPECT_EQ(o.events, base.events);
            EXPECT_EQ(o.lives, base.lives);
            // At the first touching pose the points of a contact face lie about equally
            // deep, a pipe's width (0.3) apart, and which comes first is a matter of the
            // last digits; but it is always on the struck piece, where it was first met.
            if (c.struck) {
                EXPECT_LT((o.hitAt - base.hitAt).Magnitude(), 0.35f);
                EXPECT_LT(o.hitOffStruck, 0.05f);
            }
        }
    }
}
