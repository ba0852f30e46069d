#include "HandShape.h"

#include <cmath>

#include "platform/core/Mathf.h"

namespace {

struct Part {
    Vector2 center;  // in hand heights, the fingertip at the origin, pointing up
    Vector2 size;
    float radius;
    float rotation;
    bool sleeve;
    bool finger;  // drawn over the palm with a thin crease of its own
};

// A right hand seen from its back, index finger up, the other fingers curled.
constexpr Part Parts[] = {
    {{0.16f, -0.97f}, {0.50f, 0.13f}, 0.045f, 0, true, false},    // cuff
    {{0.14f, -0.69f}, {0.52f, 0.46f}, 0.16f, 0, false, false},    // palm
    {{-0.13f, -0.62f}, {0.15f, 0.34f}, 0.075f, 38, false, false}, // thumb
    {{0.41f, -0.56f}, {0.14f, 0.22f}, 0.07f, 0, false, true},     // curled fingers
    {{0.30f, -0.51f}, {0.14f, 0.24f}, 0.07f, 0, false, true},
    {{0.19f, -0.48f}, {0.14f, 0.24f}, 0.07f, 0, false, true},
    {{0.0f, -0.26f}, {0.20f, 0.54f}, 0.10f, 0, false, true},      // index finger
};
constexpr float Outline = 0.035f;
constexpr float Crease = 0.016f;

constexpr Color Skin{1.0f, 1.0f, 1.0f, 1};
constexpr Color Ink{0.20f, 0.22f, 0.32f, 1};
constexpr Color Sleeve{0.47f, 0.66f, 0.96f, 1};

Color Tinted(Color c, Color tint) { return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}; }

}  // namespace

int BuildHandShapes(Vector2 tip, float height, bool pressed, float rotation, Color tint,
                    std::array<RoundedShape, HandShapeMax>& out) {
    if (!(height > 0)) return 0;
    const float scale = height * (pressed ? 0.88f : 1.0f);
    const float a = rotation * Mathf::Deg2Rad, c = std::cos(a), s = std::sin(a);
    auto place = [&](Vector2 local) {
        Vector2 p = local * scale;
        return Vector2{tip.x + p.x * c - p.y * s, tip.y + p.x * s + p.y * c};
    };
    int n = 0;
    if (pressed)
        out[static_cast<size_t>(n++)] = {tip, Vector2{0.34f, 0.34f} * height, 0.17f * height, 0,
                                         Tinted({1, 1, 1, 0.55f}, tint)};
    auto add = [&](const Part& p, float grow, Color col) {
        out[static_cast<size_t>(n++)] = {place(p.center), (p.size + Vector2{grow, grow} * 2) * scale,
                                         (p.radius + grow) * scale, rotation + p.rotation, Tinted(col, tint)};
    };
    // The outline of the whole hand first, then the palm, then each finger over it with a
    // thin crease, so the fingers read as fingers and not as one blob.
    for (const Part& p : Parts) add(p, Outline, Ink);
    for (const Part& p : Parts)
        if (!p.finger) add(p, 0, p.sleeve ? Sleeve : Skin);
    for (const Part& p : Parts)
        if (p.finger) {
            add(p, Crease, Ink);
            add(p, 0, Skin);
        }
    return n;
}
