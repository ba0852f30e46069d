/*
 * Turns two authored keys into transforms: "segment" lays out a turner by angle and length, and
 * "after" puts a socket where an arm's tip ends up after a list of taps. Install registers the
 * keys and the Resolve step. Resolve collects the arms concerned, lays out each one, and only then
 * places the sockets, because TipAfter starts from the laid-out poses. A problem is reported
 * through the Pass, and Resolve stops at the first one. Segment angles lie in the x-y plane, with
 * 0 along +x and 90 along +y.
 */
#include "ArmLayout.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "Arm.h"
#include "Pipe.h"
#include "Target.h"
#include "Turner.h"
#include "platform/assets/AuthoringSteps.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Transform.h"

namespace {
using AuthoringSteps::Node;
using AuthoringSteps::Pass;
using AuthoringSteps::Written;

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// The default length serves the short forms, which give only an angle.
struct Segment {
    float degrees = 0;
    float length = ArmLayout::kDefaultLength;
};

Vector3 Direction(float degrees) { return {Mathf::Cos(degrees * kDegToRad), Mathf::Sin(degrees * kDegToRad), 0}; }

// Forward along the segment, right (the swing axis) at the camera.
Quaternion SegmentRotation(float degrees) { return Quaternion::Euler(-degrees, 90, 0); }

// Both 30 and [30] mean 30 degrees at the default length, and [30, 2] sets both. A string, an
// empty or three-element array, or a number that is not finite as a float is reported and gives
// nullopt.
std::optional<Segment> ReadSegment(const Written& w, Pass& pass) {
    const Json& v = *w.value;
    Segment s;
    auto number = [](const Json& j, float& out) {
        if (!j.is_number()) return false;
        out = j.get<float>();
        return std::isfinite(out);
    };
    bool ok = false;
    if (v.is_number()) {
        ok = number(v, s.degrees);
    } else if (v.is_array() && (v.size() == 1 || v.size() == 2)) {
        ok = number(v[0], s.degrees) && (v.size() == 1 || number(v[1], s.length));
    }
    if (!ok) {
        pass.Fail(w, "expected [degrees, length], [degrees] or degrees");
        return std::nullopt;
    }
    // A length of zero or less would put the next joint on this one or behind it.
    if (!(s.length > 0)) {
        pass.Fail(w, "a segment's length must be above 0");
        return std::nullopt;
    }
    return s;
}

// Active objects only, as the arm's own search at set-up.
template <class T>
void Collect(Transform& t, std::vector<T*>& out) {
    // An inactive object takes its whole subtree out of the search. Otherwise parents come before
    // their children and siblings keep their order, which is the order LayOutArm and TipAfter
    // treat as base to tip.
    if (!t.GetGameObject()->ActiveSelf()) return;
    if (T* c = t.GetGameObject()->GetComponent<T>()) out.push_back(c);
    for (size_t i = 0; i < t.ChildCount(); ++i) Collect(*t.GetChild(i), out);
}

// Starts at the object itself and climbs, so the nearest Arm wins.
Arm* ArmOf(GameObject& go) {
    for (Transform* t = go.GetTransform(); t; t = t->GetParent())
        if (Arm* a = t->GetGameObject()->GetComponent<Arm>()) return a;
    return nullptr;
}

const Node* NodeOf(const std::vector<Node>& nodes, const GameObject* go) {
    for (const Node& n : nodes)
        if (n.object == go) return &n;
    return nullptr;
}

// A length other than the block's stretches the turner's own pipe, keeping its gaps at
// both joints.
void StretchOwnPipe(Transform& turner, float length) {
    // At the default length the pipe keeps exactly its authored position and scale.
    if (length == ArmLayout::kDefaultLength) return;
    for (size_t i = 0; i < turner.ChildCount(); ++i) {
        Transform* p = turner.GetChild(i);
        if (!p->GetGameObject()->GetComponent<Pipe>()) continue;
        Vector3 pos = p->localPosition();
        Vector3 scale = p->localScale();
        // The pipe's length is its x scale, laid along the turner's z. If the default length were
        // 1, a pipe centred at 0.5 with scale 0.8 would have a gap of 0.1 at each end; for a
        // length of 2 its span becomes 1.8, centred at 1.0.
        float start = pos.z - scale.x / 2;
        float endGap = ArmLayout::kDefaultLength - (pos.z + scale.x / 2);
        float span = length - start - endGap;
        // When the gaps use up the whole length, the pipe is left as it was and not given a zero
        // or negative scale.
        if (span <= 0) continue;
        p->SetLocalPosition({pos.x, pos.y, start + span / 2});
        p->SetLocalScale({span, scale.y, scale.z});
    }
}

void LayOutArm(Arm& arm, const std::vector<Node>& nodes, Pass& pass) {
    std::vector<Turner*> turners;
    Collect(*arm.GetTransform(), turners);
    std::optional<Segment> previous;
    Vector3 previousJoint{};
    // Goes from base to tip because moving a turner carries whatever is nested under it; later
    // turners then get their own world position and rotation.
    for (Turner* turner : turners) {
        Transform* t = turner->GetTransform();
        const Node* node = NodeOf(nodes, turner->GetGameObject());
        const Written* w = node ? node->Find("segment") : nullptr;
        if (!w) {
            // A turner without a segment breaks the chain, so the next one that has a segment must
            // give its own position.
            previous.reset();
            continue;
        }
        std::optional<Segment> s = ReadSegment(*w, pass);
        // ReadSegment has already reported the failure; Resolve sees it on the Pass.
        if (!s) return;
        if (node->Wrote("euler") || node->Wrote("rotation")) {
            pass.Fail(*w, "give segment or euler, not both: the segment sets the turner's rotation");
            return;
        }
        if (previous) {
            if (node->Wrote("position")) {
                pass.Fail(*w, "this turner sits at the end of the segment before it: leave out its position");
                return;
            }
            // From a joint at (0, 0, 0), a segment of 90 degrees and length 2 puts this turner at
            // about (0, 2, 0).
            t->SetPosition(previousJoint + Direction(previous->degrees) * previous->length);
        } else if (!node->Wrote("position")) {
            pass.Fail(*w, "the first turner of an arm written by segment needs a position");
            return;
        }
        t->SetRotation(SegmentRotation(s->degrees));
        StretchOwnPipe(*t, s->length);
        previous = s;
        previousJoint = t->position();
    }
}

// A turner's world pose, copied so that taps can be played out without moving the real objects.
struct Pose {
    Vector3 position;
    Quaternion rotation;
};

// Where the arm's tip pipe ends after the taps, and the way it points, by the swing's own
// rule: each tap turns that turner and every later one by twice its swing angle about its
// right axis.
bool TipAfter(Arm& arm, const Json& taps, const Written& w, Pass& pass, Vector3& end, Vector3& direction) {
    std::vector<Turner*> turners;
    std::vector<Pipe*> pipes;
    Collect(*arm.GetTransform(), turners);
    Collect(*arm.GetTransform(), pipes);
    if (turners.empty() || pipes.empty()) {
        pass.Fail(w, "the arm " + arm.GetGameObject()->GetName() + " has no turner or no pipe");
        return false;
    }
    Transform* last = turners.back()->GetTransform();
    Transform* tip = pipes.back()->GetTransform();
    // The tip's end is carried below as a fixed offset from the last turner, which holds only if
    // the pipe hangs under it.
    if (!tip->IsChildOf(last)) {
        pass.Fail(w, "the arm's tip pipe does not lie under its last turner");
        return false;
    }
    std::vector<Pose> poses;
    for (Turner* turner : turners) poses.push_back({turner->GetTransform()->position(), turner->GetTransform()->rotation()});
    // The tip's end and direction are taken into the last turner's frame once; the taps then need
    // to move only the turner poses.
    Quaternion lastInverse = Quaternion::Inverse(poses.back().rotation);
    // The pipe mesh spans -0.5 to 0.5 along the pipe's own x axis; +x points along the segment.
    Vector3 endFromLast = lastInverse * (tip->TransformPoint({0.5f, 0, 0}) - poses.back().position);
    Vector3 directionFromLast = lastInverse * tip->TransformDirection({1, 0, 0});
    // The taps act in order, each on the poses left by the one before. An empty list gives the tip
    // as laid out.
    for (const Json& tap : taps) {
        // The turner count stands for "not found", which also covers a tap that is not a string.
        // If several turners share the name, the last one is taken.
        size_t k = turners.size();
        if (tap.is_string())
            for (size_t i = 0; i < turners.size(); ++i)
                if (turners[i]->GetGameObject()->GetName() == tap.get_ref<const std::string&>()) k = i;
        if (k == turners.size()) {
            pass.Fail(w, "no turner " + tap.dump() + " in the arm " + arm.GetGameObject()->GetName());
            return false;
        }
        Vector3 right = poses[k].rotation * Vector3{1, 0, 0};
        // Measured from the current pose, so tapping the same turner again starts from where its
        // last swing left it.
        float angle = Turner::SwingAngle(poses[k].rotation * Vector3{0, 0, 1}, right);
        Quaternion turn = Quaternion::AngleAxis(2 * angle, right);
        Vector3 pivot = poses[k].position;
        // The tapped turner is its own pivot, so it turns in place while the later ones also move
        // around it. Earlier turners stay put.
        for (size_t i = k; i < poses.size(); ++i) {
            poses[i].position = pivot + turn * (poses[i].position - pivot);
            // The turn is about a world axis, so it multiplies from the left.
            poses[i].rotation = turn * poses[i].rotation;
        }
    }
    end = poses.back().position + poses.back().rotation * endFromLast;
    direction = poses.back().rotation * directionFromLast;
    return true;
}

void PlaceSocket(GameObject& top, const Node& node, const Written& w, Pass& pass) {
    const Json& v = *w.value;
    if (!node.object->GetComponent<Target>()) {
        pass.Fail(w, "after places a socket: this object has no Target");
        return;
    }
    if (node.Wrote("position") || node.Wrote("euler") || node.Wrote("rotation")) {
        pass.Fail(w, "give after or a position and rotation, not both");
        return;
    }
    // The size test refuses extra keys, and is_object comes first so that the lookups after it run
    // only on an object.
    bool shaped = v.is_object() && v.size() == 2 && v.contains("arm") && v["arm"].is_string() &&
                  v.contains("taps") && v["taps"].is_array();
    if (!shaped) {
        pass.Fail(w, "expected {\"arm\": \"Path/To/Arm\", \"taps\": [\"Turner\", ...]}");
        return;
    }
    const std::string& path = v["arm"].get_ref<const std::string&>();
    Transform* armObject = top.GetTransform()->Find(path);
    Arm* arm = armObject ? armObject->GetGameObject()->GetComponent<Arm>() : nullptr;
    if (!arm) {
        pass.Fail(w, "there is no arm at " + v["arm"].dump() + " (a path from the file's top object)");
        return;
    }
    Vector3 end, direction;
    if (!TipAfter(*arm, v["taps"], w, pass, end, direction)) return;
    // Dividing by kDegToRad turns radians into degrees: a tip pointing along (0, 1) gives 90. The
    // socket's own +x axis then points the way the tip does.
    float degrees = Mathf::Atan2(direction.y, direction.x) / kDegToRad;
    Transform* t = node.object->GetTransform();
    t->SetPosition(end);
    t->SetRotation(Quaternion::Euler(0, 0, degrees));
}

void Resolve(GameObject& top, const std::vector<Node>& nodes, Pass& pass) {
    std::vector<Arm*> arms;
    // Lists each arm once, however many of its turners have a segment, so that no arm is laid out
    // twice.
    for (const Node& n : nodes) {
        if (!n.Find("segment")) continue;
        if (!n.object->GetComponent<Turner>()) {
            pass.Fail(*n.Find("segment"), "segment is for a turner: this object has no Turner");
            return;
        }
        Arm* arm = ArmOf(*n.object);
        if (!arm) {
            pass.Fail(*n.Find("segment"), "this turner lies under no Arm");
            return;
        }
        bool known = false;
        for (Arm* a : arms) known = known || a == arm;
        if (!known) arms.push_back(arm);
    }
    for (Arm* arm : arms) {
        LayOutArm(*arm, nodes, pass);
        if (pass.Failed()) return;
    }
    for (const Node& n : nodes)
        if (const Written* w = n.Find("after")) {
            PlaceSocket(top, n, *w, pass);
            if (pass.Failed()) return;
        }
}
}  // namespace

namespace ArmLayout {
void Install() {
    // A function's static is initialised once, so calling Install again does not register the keys
    // or the step a second time.
    static const bool installed = [] {
        AuthoringSteps::AddKey("segment");
        AuthoringSteps::AddKey("after");
        AuthoringSteps::AddStep("ArmLayout", &Resolve);
        return true;
    }();
    (void)installed;
}
}  // namespace ArmLayout
