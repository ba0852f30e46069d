/*
 * A constexpr colour value with exact equality, linear blending and three constants; a default one
 * is opaque black.
 */
#pragma once
// Four floats (r, g, b, a), each 0 to 1.

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;

    // t is not clamped: a channel going from 0.2 to 0.6 reaches 0.8 at t = 1.5.
    static constexpr Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    // Unclamped, for curves that overshoot.
    static constexpr Color LerpUnclamped(Color x, Color y, float t) { return Lerp(x, y, t); }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};
