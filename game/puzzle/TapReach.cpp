/*
 * Turns a press into the turner whose tap box lies nearest to it on screen. Nearest asks
 * ScreenDistance about each live turner; that projects the box's eight corners to pixels and
 * passes them to HullDistance, which builds their convex outline and measures to it. A negative
 * distance means the turner cannot be tapped, so callers must test the sign before comparing.
 * Nothing is kept between calls.
 */
#include "TapReach.h"

#include "Turner.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {
// Positive when o, a, b turn counter-clockwise, zero when they lie on one line; both the hull
// building and the inside test rest on this sign.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 ab{b.x - a.x, b.y - a.y};
    float len2 = ab.x * ab.x + ab.y * ab.y;
    // Clamping t keeps the closest point between a and b; a zero-length segment takes t = 0 and
    // measures to a, avoiding a division by zero.
    float t = len2 > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
    float dx = p.x - (a.x + ab.x * t), dy = p.y - (a.y + ab.y * t);
    return std::sqrt(dx * dx + dy * dy);
}

// Distance from p to the convex hull of the points (0 inside). Fixed storage: no heap.
float HullDistance(std::array<Vector2, 8> pts, Vector2 p) {
    // The chains need the points in x order, with y deciding ties, so that pts[0] and pts[7] are
    // the two extremes.
    std::sort(pts.begin(), pts.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::array<Vector2, 16> hull;
    int k = 0;
    for (int i = 0; i < 8; ++i) {  // lower chain
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // Starts at 6 because pts[7] already ends the lower chain; the bound `lower` keeps this loop
    // from popping that chain's points.
    for (int i = 6, lower = k + 1; i >= 0; --i) {  // upper chain
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    int n = k - 1;  // the last point repeats the first
    if (n < 3) return SegmentDistance(p, pts[0], pts[7]);  // seen edge-on: a line
    bool inside = true;
    float best = INFINITY;
    for (int i = 0; i < n; ++i) {
        // The hull runs counter-clockwise, so a press to the right of one edge is outside; a press
        // exactly on an edge counts as inside.
        if (Cross(hull[i], hull[i + 1], p) < 0) inside = false;
        best = std::min(best, SegmentDistance(p, hull[i], hull[i + 1]));
    }
    return inside ? 0.0f : best;
}
}  // namespace

namespace TapReach {
float ScreenDistance(const Turner& turner, const Camera& camera, Vector2 press, int layerMask, float maxDistance) {
    const GameObject* go = turner.GetGameObject();
    if (!go->ActiveInHierarchy() || !(layerMask & (1 << go->GetLayer()))) return -1;
    const BoxCollider* box = nullptr;
    for (auto& c : go->Components())
        if (auto* b = dynamic_cast<const BoxCollider*>(c.get()); b && b->IsAlive() && b->IsEnabled()) {
            box = b;
            break;
        }
    if (!box) return -1;
    Matrix4x4 m = go->GetTransform()->LocalToWorldMatrix();
    Vector3 h = box->size * 0.5f;
    std::array<Vector2, 8> pts;
    float nearest = INFINITY, far = -INFINITY;
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the corner's signs: i = 5 is binary 101, giving +x, -y, +z.
        Vector3 local{box->center.x + ((i & 1) ? h.x : -h.x), box->center.y + ((i & 2) ? h.y : -h.y),
                      box->center.z + ((i & 4) ? h.z : -h.z)};
        Vector3 s = camera.WorldToScreenPoint(m.MultiplyPoint(local));
        pts[i] = {s.x, s.y};
        nearest = std::min(nearest, s.z);
        far = std::max(far, s.z);
    }
    // The ray starts at the near plane and is maxDistance long; a box wholly behind either
    // end is out of reach.
    if (far < camera.nearClipPlane || nearest > camera.nearClipPlane + maxDistance) return -1;
    return HullDistance(pts, press);
}

Turner* Nearest(const std::vector<Ref<Turner>>& turners, const Camera& camera, Vector2 press, float reachPixels,
                int layerMask, float maxDistance) {
    Turner* best = nullptr;
    float bestDistance = reachPixels;
    for (const Ref<Turner>& t : turners) {
        Turner* turner = t.Get();
        if (!turner) continue;
        float d = ScreenDistance(*turner, camera, press, layerMask, maxDistance);
        // The strict comparison keeps the earlier turner on a tie. The second clause admits a
        // first candidate exactly at the limit: with a reach of 48, a distance of 48 is taken, but
        // a second 48 is not.
        if (d >= 0 && (d < bestDistance || (!best && d <= bestDistance))) {
            best = turner;
            bestDistance = d;
        }
    }
    return best;
}
}  // namespace TapReach
