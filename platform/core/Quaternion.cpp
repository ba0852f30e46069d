/*
 * Creates, combines and interpolates rotations and converts them to and from Euler degrees. Euler
 * chains three AngleAxis turns through the product, and EulerAngles reads the angles back from
 * rotation matrix entries. The trigonometry goes through Mathf, keeping results the same across
 * platforms.
 */
#include "Quaternion.h"

#include "Mathf.h"

#include <cmath>

Quaternion Quaternion::AngleAxis(float angleDegrees, Vector3 axis) {
    Vector3 a = axis.Normalized();
    // Half the angle, because q v q^-1 applies it twice: 90 degrees about y gives y = w = 0.7071.
    float half = angleDegrees * Mathf::Deg2Rad * 0.5f;
    float s = Mathf::Sin(half);
    return {a.x * s, a.y * s, a.z * s, Mathf::Cos(half)};
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    return AngleAxis(ey, {0, 1, 0}) * AngleAxis(ex, {1, 0, 0}) * AngleAxis(ez, {0, 0, 1});
}

Quaternion Quaternion::operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y,
            w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w,
            w * o.w - x * o.x - y * o.y - z * o.z};
}

// Holds for unit quaternions only; another length would distort the vector as well as turn it.
Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = v + 2w(u x v) + 2 u x (u x v), u the vector part.
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

Quaternion Quaternion::Inverse(Quaternion q) {
    // The squared length, so dividing the conjugate by it gives a true inverse even for a
    // quaternion that is not unit.
    float n = Dot(q, q);
    if (n <= 0) return Identity();
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::Normalized() const {
    float n = std::sqrt(Dot(*this, *this));
    if (n <= 1e-12f) return Identity();
    return {x / n, y / n, z / n, w / n};
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = Dot(a, b);
    // q and -q are the same rotation; flipping b makes the blend take the shorter arc.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Close to parallel, sin(theta) nears 0 and the divisions below lose precision, so a
    // normalised straight blend stands in. At 0.9995 theta is about 0.032 radians, a turn of some
    // 3.6 degrees.
    if (d > 0.9995f) {
        Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
        return r.Normalized();
    }
    float theta = Mathf::Acos(std::min(d, 1.0f));
    float s = Mathf::Sin(theta);
    float wa = Mathf::Sin((1 - t) * theta) / s;
    float wb = Mathf::Sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

float Quaternion::Angle(Quaternion a, Quaternion b) {
    float d = std::fabs(Dot(a.Normalized(), b.Normalized()));
    // Rounding can lift the dot product just above 1, where Acos returns NaN.
    d = std::min(d, 1.0f);
    return 2.0f * Mathf::Acos(d) * Mathf::Rad2Deg;
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of q = qy * qx * qz. With R = rotation matrix:
    // R[1][2] = -sin(ex); ey = atan2(R[0][2], R[2][2]); ez = atan2(R[1][0], R[1][1]).
    Quaternion q = Normalized();
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    float m02 = 2 * (xz + wy);
    float m22 = 1 - 2 * (xx + yy);
    float m12 = 2 * (yz - wx);
    float m10 = 2 * (xy + wz);
    float m11 = 1 - 2 * (xx + zz);
    float m00 = 1 - 2 * (yy + zz);
    float m01 = 2 * (xy - wz);
    float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
    float ex = Mathf::Asin(sx);
    float ey, ez;
    // Near 90 degrees of pitch, m02, m22, m10 and m11 all shrink towards 0 and their angles become
    // noise. The limit is reached at about 89.74 degrees.
    if (std::fabs(sx) < 0.99999f) {
        ey = Mathf::Atan2(m02, m22);
        ez = Mathf::Atan2(m10, m11);
    } else {
        // Gimbal lock: fold z into y.
        ey = Mathf::Atan2(-(2 * (xz - wy)), m00);
        ez = 0;
        (void)m01;
    }
    return {Mathf::Repeat360(ex * Mathf::Rad2Deg), Mathf::Repeat360(ey * Mathf::Rad2Deg),
            Mathf::Repeat360(ez * Mathf::Rad2Deg)};
}
