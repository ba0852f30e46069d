/*
 * A plain value of three doubles whose operators return new vectors and change nothing. Widening
 * from Vector3 must be written out, and ToFloat rounds back to single precision.
 */
#pragma once
// Double-precision vectors for the exact geometry of boxes and rays; inputs and results
// stay single precision.
#include "platform/core/Vector3.h"

struct Vector3d {
    double x = 0, y = 0, z = 0;

    constexpr Vector3d() = default;
    constexpr Vector3d(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    constexpr explicit Vector3d(Vector3 v) : x(v.x), y(v.y), z(v.z) {}

    constexpr Vector3d operator+(Vector3d o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3d operator-(Vector3d o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3d operator-() const { return {-x, -y, -z}; }
    constexpr Vector3d operator*(double s) const { return {x * s, y * s, z * s}; }
    // No range check: 0 is x, 1 is y and every other index reads z.
    constexpr double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    constexpr Vector3 ToFloat() const { return {float(x), float(y), float(z)}; }

    static constexpr double Dot(Vector3d a, Vector3d b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vector3d Cross(Vector3d a, Vector3d b) {
        // (1,0,0) with (0,1,0) gives (0,0,1); swapping the operands flips the sign.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
};
