/*
 * Walks a level's objects and gathers one line of text for each authoring mistake, leaving the
 * level unchanged. Mistakes checks the transforms first, then the input settings, then the roots
 * and turners, and the checks write through one Collector, which builds the finished line. The tap
 * layers taken from the InputManager decide the later turner check, so the input step has to come
 * first. Report logs the same lines as warnings.
 */
#include "AuthoringChecks.h"

#include "Arm.h"
#include "InputManager.h"
#include "Root.h"
#include "Target.h"
#include "Turner.h"
#include "platform/core/Core.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"

#include <cmath>
#include <cstdio>

namespace AuthoringChecks {
namespace {
// Climbs the parents and stops below the level, whose name is left out: a turner G2 in Arm under
// Green gives "Green/Arm/G2". The level itself gives its own name.
std::string PathBelow(const GameObject& object, const GameObject& level) {
    if (&object == &level) return object.GetName();
    std::string path = object.GetName();
    for (const GameObject* o = object.ParentObject(); o && o != &level; o = o->ParentObject())
        path = o->GetName() + "/" + path;
    return path;
}

// %g drops trailing zeros, so 10.0f reads "10" and 0.5f reads "0.5".
std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

// Holds references only, so the level and the output vector must outlive it.
struct Collector {
    const GameObject& level;
    std::vector<std::string>& out;
    void Add(const GameObject& object, const char* field, const std::string& what) const {
        out.push_back("Level \"" + level.GetName() + "\", object \"" + PathBelow(object, level) + "\", field \"" +
                      field + "\": " + what);
    }
};

void CheckTransforms(const GameObject& go, const Collector& c) {
    const Transform* t = go.GetTransform();
    const Quaternion q = t->localRotation();
    // This is the squared length, so the limit of 1e-12 stands for a length of about 1e-6.
    if (q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w < 1e-12f) c.Add(go, "rotation", "a zero quaternion is no rotation");
    const Vector3 s = t->localScale();
    if (s.x == 0 || s.y == 0 || s.z == 0) c.Add(go, "scale", "a zero scale flattens the object and all below it");
    for (size_t i = 0; i < go.ChildCount(); ++i) CheckTransforms(*go.ChildAt(i), c);
}

// The first live box on the turner's own object decides, because the layer belongs to the object
// and not to the box. A turner on layer 3 passes when the mask contains 1 << 3 = 8.
bool HasTapCollider(const Turner& turner, int tapLayers) {
    for (const auto& component : turner.GetGameObject()->Components())
        if (auto* box = dynamic_cast<const BoxCollider*>(component.get()); box && box->IsAlive())
            return (tapLayers & (1 << turner.GetGameObject()->GetLayer())) != 0;
    return false;
}
}  // namespace

std::vector<std::string> Mistakes(const GameObject& level) {
    std::vector<std::string> out;
    const Collector c{level, out};
    CheckTransforms(level, c);

    const InputManager* input = level.GetComponentInChildren<InputManager>(true);
    // NaN would slip through both range comparisons, as each is false for it; the isfinite test
    // catches it.
    if (!input) {
        c.Add(level, "InputManager", "the level has no InputManager, so no tap is read");
    } else if (!std::isfinite(input->cameraSize) || input->cameraSize <= 0 || input->cameraSize > kMaxCameraSize) {
        c.Add(*input->GetGameObject(), "cameraSize",
              Number(input->cameraSize) + " frames nothing; give a size above 0 and at most " +
                  std::to_string(static_cast<int>(kMaxCameraSize)));
    }
    // With no InputManager the default tap layer stands in, so the turners are still checked and
    // the author sees those mistakes in the same run.
    const int tapLayers = input ? input->rotateLayer : 1 << PhysicsLayers::Tap;

    std::vector<Root*> roots;
    level.GetComponentsInChildren<Root>(roots, true);
    if (roots.empty()) c.Add(level, "Root", "the level has no roots, so it can never be won");
    for (const Root* root : roots) {
        const GameObject& go = *root->GetGameObject();
        if (!go.GetComponentInChildren<Arm>(true)) c.Add(go, "Arm", "a root with no Arm has nothing to swing");
        if (!go.GetComponentInChildren<Target>(true)) c.Add(go, "Target", "a root with no socket can never be finished");
    }
    std::vector<Turner*> turners;
    level.GetComponentsInChildren<Turner>(turners, true);
    for (const Turner* turner : turners) {
        const GameObject& go = *turner->GetGameObject();
        if (!go.GetComponentInParent<Arm>()) c.Add(go, "Arm", "a turner outside any Arm cannot swing");
        if (!HasTapCollider(*turner, tapLayers))
            c.Add(go, "BoxCollider", "a turner with no collider on a tap layer cannot be tapped");
    }
    return out;
}

void Report(const GameObject& level) {
    for (const std::string& line : Mistakes(level)) Log::Warning(line);
}
}  // namespace AuthoringChecks
