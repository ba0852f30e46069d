#pragma once
// Column-major 4x4 matrix (m[col][row]) for affine transforms and projections.
#include "Quaternion.h"
#include "Vector3.h"

struct Matrix4x4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix4x4 Identity() { return {}; }
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float zNear, float zFar);

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector3 MultiplyPoint(Vector3 p) const;   // affine: ignores the projective row
    Vector3 MultiplyVector(Vector3 v) const;  // no translation
    Vector3 Column(int c) const { return {m[c][0], m[c][1], m[c][2]}; }
    Vector3 Translation() const { return Column(3); }
    Matrix4x4 InverseAffine() const;
    const float* Data() const { return &m[0][0]; }
};
