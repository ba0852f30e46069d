/*
 * Inspects a level's colliders and palettes and appends one finding for each broken rule, leaving
 * the level itself unchanged. The touch checks turn live colliders into oriented world boxes, drop
 * the pairs that are allowed to meet and test the rest for contact. The swing check works out the
 * layers that the moving pieces would have and asks the physics layer table which pairs count. The
 * view check uses the same boxes, while the palette check compares root materials alone. Findings
 * are added to the caller's list, so several checks can share one.
 */
#include "Checks.h"

#include "game/puzzle/Arm.h"
#include "game/puzzle/Pipe.h"
#include "game/puzzle/Root.h"
#include "game/puzzle/Target.h"
#include "game/puzzle/Turner.h"
#include "platform/core/Core.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BoxContact.h"
#include "platform/physics/Physics.h"
#include "platform/render/Material.h"

#include <algorithm>
#include <cmath>

namespace Levels {
namespace {
template <class V, class X>
bool Contains(const V& v, const X* x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}

OrientedBox WorldBox(const BoxCollider& c) {
    // The collider's centre and size are local; the matrix brings in the position, rotation and
    // scale of the whole parent chain.
    return OrientedBox::FromCollider(c.center, c.size, c.GetTransform()->LocalToWorldMatrix());
}

std::vector<BoxCollider*> LiveColliders(const GameObject& level) {
    std::vector<BoxCollider*> all;
    level.GetComponentsInChildren<BoxCollider>(all);
    // Dead or disabled colliders take no part in any check, so pieces that have left play cause no
    // findings.
    std::erase_if(all, [](BoxCollider* c) { return !c->IsAlive() || !c->IsEnabled(); });
    return all;
}

// A tip pipe seated in a matched socket of its own root.
bool SeatedTip(const GameObject& pipe, const GameObject& other) {
    // The order of the arguments matters: the first object must be the pipe and the second the
    // socket. A caller that does not know which is which has to ask both ways.
    const Target* target = other.GetComponent<Target>();
    if (!target || !target->isMatched || !pipe.GetComponent<Pipe>()) return false;
    const Arm* arm = pipe.GetComponentInParent<Arm>();
    const Root* root = pipe.GetComponentInParent<Root>();
    // Only the last pipe of the arm is the tip. The list is tested for being empty before its last
    // entry is read.
    return arm && root && !arm->Pipes().empty() && arm->Pipes().back().Get() &&
           arm->Pipes().back()->GetGameObject() == &pipe && root->OwnsTarget(target);
}

// The rigid piece an object belongs to: its nearest turner, else its root.
const Component* Piece(const GameObject& o) {
    // The nearest turner wins, so a pipe on the second turner of an arm belongs to that turner and
    // not to the first. Objects under neither a turner nor a root both give null and compare as
    // one piece.
    if (const Turner* t = o.GetComponentInParent<Turner>()) return t;
    return o.GetComponentInParent<Root>();
}
}  // namespace

std::string PathInLevel(const GameObject& object, const GameObject& level) {
    std::string path = object.GetName();
    // Names are put in front while climbing, and the climb stops below the level, so the level's
    // own name is left out.
    for (const Transform* t = object.GetTransform()->GetParent(); t && t->GetGameObject() != &level; t = t->GetParent())
        path = t->GetGameObject()->GetName() + "/" + path;
    return path;
}

void RestTouches(const GameObject& level, std::vector<Finding>& out) {
    const int tapLayer = Physics::NameToLayer("Tap");
    std::vector<BoxCollider*> all = LiveColliders(level);
    std::erase_if(all, [&](BoxCollider* c) { return c->GetGameObject()->GetLayer() == tapLayer; });
    std::vector<OrientedBox> boxes;
    // Each box is computed once and shares its index with its collider; the two lists must stay in
    // step for the pair loop.
    for (BoxCollider* c : all) boxes.push_back(WorldBox(*c));
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) {
            const GameObject& a = *all[i]->GetGameObject();
            const GameObject& b = *all[j]->GetGameObject();
            // Colliders on one object or in one rigid piece cannot move against each other, so
            // their overlap is part of the design.
            if (&a == &b || Piece(a) == Piece(b)) continue;
            if (SeatedTip(a, b) || SeatedTip(b, a)) continue;
            if (!BoxesTouch(boxes[i], boxes[j])) continue;
            out.push_back({PathInLevel(a, level) + ", " + PathInLevel(b, level), "touch at rest"});
        }
}

void StartTouches(Turner& tapped, const GameObject& level, std::vector<Finding>& out) {
    std::vector<BoxCollider*> moving;
    std::vector<const GameObject*> dynamicPieces;  // what the swing puts on "Dynamic"
    Arm* arm = tapped.GetArm();
    if (!arm) return;
    bool later = false;
    for (const Ref<Turner>& ref : arm->Turners()) {
        Turner* t = ref.Get();
        // Becomes true at the tapped turner and stays so. In an arm of Y1, Y2 and Y3, a tap on Y2
        // collects Y2 and Y3, while Y1 counts as resting.
        later = later || t == &tapped;
        if (!later || !t) continue;
        t->GetGameObject()->GetComponentsInChildren<BoxCollider>(moving);
        dynamicPieces.push_back(t->collisionObject.Get());
        for (const Ref<Pipe>& p : t->OwnPipes())
            if (p) dynamicPieces.push_back(p->GetGameObject());
    }
    const int dynamicLayer = Physics::NameToLayer(Turner::DynamicLayer);
    const int staticLayer = Physics::NameToLayer(Turner::StaticLayer);
    std::vector<BoxCollider*> all = LiveColliders(level);
    for (BoxCollider* m : moving) {
        if (!m->IsAlive() || !m->IsEnabled()) continue;
        const GameObject* mo = m->GetGameObject();
        // The layer is only assumed here, not set on the object. A moving collider outside the
        // dynamic pieces keeps the layer it has.
        int mLayer = Contains(dynamicPieces, mo) ? dynamicLayer : mo->GetLayer();
        bool isTappedJoint = m == tapped.collisionCollider.Get();
        OrientedBox mb = WorldBox(*m);
        for (BoxCollider* r : all) {
            if (Contains(moving, r)) continue;
            int rLayer = r->GetGameObject()->GetLayer();
            // Pairs whose layers ignore each other are dropped before the costlier box test.
            if (!Physics::Layers().Collides(mLayer, rLayer)) continue;
            // The exemption holds for the tapped joint alone; the joints of later turners are
            // still tested against the static layer.
            if (isTappedJoint && rLayer == staticLayer) continue;
            if (SeatedTip(*mo, *r->GetGameObject())) continue;
            if (!BoxesTouch(mb, WorldBox(*r))) continue;
            out.push_back({PathInLevel(*mo, level) + ", " + PathInLevel(*r->GetGameObject(), level),
                           "touch as " + tapped.GetGameObjectName() + "'s swing starts"});
        }
    }
}

void StartTouchesOfLevel(const GameObject& level, std::vector<Finding>& out) {
    std::vector<Turner*> turners;
    level.GetComponentsInChildren<Turner>(turners);
    for (Turner* t : turners) {
        const BoxCollider* tap = t->GetComponent<BoxCollider>();
        // A turner is checked only while its own tap collider is alive and enabled, that is, while
        // it could be tapped.
        if (t->IsAlive() && tap && tap->IsAlive() && tap->IsEnabled()) StartTouches(*t, level, out);
    }
}

void ViewFit(const GameObject& level, Vector2 center, float cameraSize, float aspect, std::vector<Finding>& out) {
    const int tapLayer = Physics::NameToLayer("Tap");
    const float halfH = cameraSize, halfW = cameraSize * aspect;
    for (BoxCollider* c : LiveColliders(level)) {
        if (c->GetGameObject()->GetLayer() == tapLayer) continue;
        // A tilted box is measured by its upright bounds, so its outermost corners decide.
        Aabb b = WorldBox(*c).Bounds();
        // The largest overshoot of the four sides, negative when the box is wholly inside. With
        // cameraSize 10 and aspect 9/16 the half-width is 5.625, so a box reaching x = 6.125 in a
        // view centred on 0 is 0.50 outside.
        float over = std::max({b.max.x - center.x - halfW, center.x - halfW - b.min.x, b.max.y - center.y - halfH,
                               center.y - halfH - b.min.y});
        // The small margin keeps rounding noise from reporting a box that ends exactly on the
        // edge.
        if (over > 1e-4f) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "%.2f outside the 9:16 view of cameraSize %g", over, cameraSize);
            out.push_back({PathInLevel(*c->GetGameObject(), level), buf});
        }
    }
}
void SharedPalettes(const GameObject& level, std::vector<Finding>& out) {
    std::vector<Root*> roots;
    level.GetComponentsInChildren<Root>(roots);
    // Two materials look alike when they are one asset or carry one colour.
    auto same = [](const std::shared_ptr<Material>& a, const std::shared_ptr<Material>& b) {
        // An empty material slot matches nothing, not even another empty slot.
        if (!a || !b) return false;
        // Colours must be exactly equal in red, green and blue; alpha is not compared, so two near
        // shades count as different.
        return a == b || (a->color.r == b->color.r && a->color.g == b->color.g && a->color.b == b->color.b);
    };
    for (size_t i = 0; i < roots.size(); ++i)
        for (size_t j = i + 1; j < roots.size(); ++j) {
            // Gathered over all material pairs first, so two roots give one finding however many
            // colours they share.
            bool shared = false;
            for (const auto& a : roots[i]->materials)
                for (const auto& b : roots[j]->materials) shared = shared || same(a, b);
            if (shared)
                out.push_back({PathInLevel(*roots[i]->GetGameObject(), level) + ", " +
                                   PathInLevel(*roots[j]->GetGameObject(), level),
                               "the palettes share a colour"});
        }
}
}  // namespace Levels
