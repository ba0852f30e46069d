#pragma once
// The authoring rule that makes swings fair: when a turner's swing starts, no collider of
// the moving part may touch a resting one under the layers the swing uses (its joint
// collider and pipes, and those of the later turners, on "Dynamic"; the tapped joint
// ignoring "Static"), except a tip pipe seated in its own socket. Returns one line per
// offending pair.
#include "game/puzzle/Arm.h"
#include "game/puzzle/Pipe.h"
#include "game/puzzle/Root.h"
#include "game/puzzle/Target.h"
#include "game/puzzle/Turner.h"
#include "platform/core/Core.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BoxContact.h"
#include "platform/physics/Physics.h"

#include <algorithm>
#include <string>
#include <vector>

namespace puzzle_test {

inline std::vector<std::string> StartTouches(Turner& tapped, GameObject& level) {
    std::vector<BoxCollider*> moving;
    std::vector<const GameObject*> dynamicPieces;  // what the swing puts on "Dynamic"
    Arm* arm = tapped.GetArm();
    bool later = false;
    for (const Ref<Turner>& ref : arm->Turners()) {
        Turner* t = ref.Get();
        later = later || t == &tapped;
        if (!later || !t) continue;
        t->GetGameObject()->GetComponentsInChildren<BoxCollider>(moving);
        dynamicPieces.push_back(t->collisionObject.Get());
        for (const Ref<Pipe>& p : t->OwnPipes()) dynamicPieces.push_back(p->GetGameObject());
    }
    std::vector<BoxCollider*> all;
    level.GetComponentsInChildren<BoxCollider>(all);
    const int dynamicLayer = Physics::NameToLayer(Turner::DynamicLayer);
    const int staticLayer = Physics::NameToLayer(Turner::StaticLayer);
    const Pipe* tip = arm->Pipes().empty() ? nullptr : arm->Pipes().back().Get();
    auto contains = [](const auto& v, const auto* x) { return std::find(v.begin(), v.end(), x) != v.end(); };
    std::vector<std::string> out;
    for (BoxCollider* m : moving) {
        if (!m->IsEnabled()) continue;
        const GameObject* mo = m->GetGameObject();
        int mLayer = contains(dynamicPieces, mo) ? dynamicLayer : mo->GetLayer();
        bool isTappedJoint = m == tapped.collisionCollider.Get();
        bool isTip = tip && mo == tip->GetGameObject();
        OrientedBox mb = OrientedBox::FromCollider(m->center, m->size, m->GetTransform()->LocalToWorldMatrix());
        for (BoxCollider* r : all) {
            if (!r->IsEnabled() || contains(moving, r)) continue;
            int rLayer = r->GetGameObject()->GetLayer();
            if (!Physics::Layers().Collides(mLayer, rLayer)) continue;
            if (isTappedJoint && rLayer == staticLayer) continue;
            const Target* target = r->GetGameObject()->GetComponent<Target>();
            if (isTip && target && target->isMatched && tapped.GetRoot()->OwnsTarget(target)) continue;
            OrientedBox rb = OrientedBox::FromCollider(r->center, r->size, r->GetTransform()->LocalToWorldMatrix());
            if (BoxesTouch(mb, rb)) out.push_back(m->GetGameObjectName() + " touches " + r->GetGameObjectName());
        }
    }
    return out;
}

// Every turner of the level that can still be tapped, checked at once.
inline std::vector<std::string> StartTouchesOfLevel(GameObject& level) {
    std::vector<Turner*> turners;
    level.GetComponentsInChildren<Turner>(turners);
    std::vector<std::string> out;
    for (Turner* t : turners) {
        BoxCollider* tap = t->GetComponent<BoxCollider>();
        if (!tap || !tap->IsEnabled()) continue;
        for (std::string& s : StartTouches(*t, level)) out.push_back(t->GetGameObjectName() + ": " + s);
    }
    return out;
}

}  // namespace puzzle_test
