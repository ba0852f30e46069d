/*
 * Builds the level's bounds by adding points and circles to one Extent, which turns each into the
 * camera's axes. For each active root, Measure adds the corners of its colliders, then a circle
 * around each turner. It reads the level's roots and each arm's turners, so both lists must be
 * filled before it runs.
 */
#include "PlayArea.h"

#include "Arm.h"
#include "InputManager.h"
#include "Root.h"
#include "Turner.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Only the camera's rotation is undone, not its position, so moving the camera without turning it
// leaves the bounds valid.
struct Extent {
    const Quaternion toCamera;
    PlayArea area;

    void Add(Vector3 world, float radius) {
        Vector3 p = toCamera * world;
        Vector2 lo{p.x - radius, p.y - radius}, hi{p.x + radius, p.y + radius};
        // The first entry replaces the zero defaults; merging with them would pull the world's
        // origin into the bounds. A point at x = 3 with radius 2 starts them at 1 to 5.
        if (area.empty) {
            area.min = lo;
            area.max = hi;
            area.empty = false;
            return;
        }
        area.min = {std::min(area.min.x, lo.x), std::min(area.min.y, lo.y)};
        area.max = {std::max(area.max.x, hi.x), std::max(area.max.y, hi.y)};
    }
};

template <class F>
void ForEachCorner(const BoxCollider& box, F visit) {
    Matrix4x4 m = box.GetTransform()->LocalToWorldMatrix();
    Vector3 h = box.size * 0.5f;
    // The three low bits of i choose the signs: i = 5 is binary 101, giving +x, -y, +z.
    for (int i = 0; i < 8; ++i) {
        Vector3 local{box.center.x + ((i & 1) ? h.x : -h.x), box.center.y + ((i & 2) ? h.y : -h.y),
                      box.center.z + ((i & 4) ? h.z : -h.z)};
        visit(m.MultiplyPoint(local));
    }
}

bool Counts(const BoxCollider* box) { return box && box->IsEnabled() && box->GetGameObject()->ActiveInHierarchy(); }
}  // namespace

PlayArea PlayArea::Measure(const InputManager& level, const Camera& camera) {
    Extent e{Quaternion::Inverse(camera.GetTransform()->rotation()), {}};
    std::vector<BoxCollider*> boxes;
    std::vector<Arm*> arms;
    for (const Ref<Root>& r : level.roots) {
        const Root* root = r.Get();
        if (!root || !root->GetGameObject()->ActiveInHierarchy()) continue;
        // Bodies, sockets and pieces where they rest.
        boxes.clear();
        root->GetGameObject()->GetComponentsInChildren<BoxCollider>(boxes);
        for (const BoxCollider* box : boxes)
            if (Counts(box)) ForEachCorner(*box, [&](Vector3 p) { e.Add(p, 0); });
        // Each joint's sweep: what swings with it is its own subtree and every later turner's.
        arms.clear();
        root->GetGameObject()->GetComponentsInChildren<Arm>(arms);
        for (const Arm* arm : arms) {
            const auto& turners = arm->Turners();
            for (size_t k = 0; k < turners.size(); ++k) {
                const Turner* joint = turners[k].Get();
                if (!joint) continue;
                Vector3 pivot = joint->GetTransform()->position();
                float reach = 0;
                // Starts at k because a swing carries the later turners but not the earlier ones.
                // With three turners, the first circle covers the boxes of all three and the last
                // only its own.
                for (size_t j = k; j < turners.size(); ++j) {
                    const Turner* later = turners[j].Get();
                    if (!later) continue;
                    boxes.clear();
                    later->GetGameObject()->GetComponentsInChildren<BoxCollider>(boxes);
                    for (const BoxCollider* box : boxes)
                        if (Counts(box)) ForEachCorner(*box, [&](Vector3 p) { reach = std::max(reach, (p - pivot).Magnitude()); });
                }
                e.Add(pivot, reach);
            }
        }
    }
    // Without this test the margin would give an area with nothing in it a size; callers rely on
    // the empty flag to skip framing.
    if (!e.area.empty) {
        e.area.min = {e.area.min.x - kMargin, e.area.min.y - kMargin};
        e.area.max = {e.area.max.x + kMargin, e.area.max.y + kMargin};
    }
    return e.area;
}
