#pragma once
// Small builders and checks shared by the collision tests.
#include "platform/core/Matrix4x4.h"
#include "platform/core/Quaternion.h"
#include "platform/physics/OrientedBox.h"

#include <cmath>
#include <sstream>
#include <string>

namespace physics_test {

inline OrientedBox MakeBox(Vector3 center, Vector3 size = Vector3::One(),
                           Quaternion rotation = Quaternion::Identity()) {
    return OrientedBox::FromCollider({}, size, Matrix4x4::TRS(center, rotation, Vector3::One()));
}

// The rotation that turns direction a onto direction b (neither opposite).
inline Quaternion FromTo(Vector3 a, Vector3 b) {
    a = a.Normalized();
    b = b.Normalized();
    Vector3 axis = Vector3::Cross(a, b);
    float angle = std::acos(std::fmax(-1.0f, std::fmin(1.0f, Vector3::Dot(a, b)))) * 57.29577951308232f;
    return Quaternion::AngleAxis(angle, axis);
}

inline bool Near(Vector3 a, Vector3 b, float tol) { return (a - b).Magnitude() <= tol; }

// Whether p lies in the box grown by tol on every side.
inline bool InsideGrown(const OrientedBox& box, Vector3 p, float tol) {
    Vector3 d = p - box.center;
    for (int k = 0; k < 3; ++k)
        if (std::fabs(Vector3::Dot(d, box.axes[k])) > box.halfExtents[k] + tol) return false;
    return true;
}

inline std::string Str(Vector3 v) {
    std::ostringstream os;
    os.precision(7);
    os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return os.str();
}

}  // namespace physics_test
