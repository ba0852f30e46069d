#pragma once
// The plain values of data files and their JSON form: numbers; vectors, quaternions
// [x, y, z, w] and colours [r, g, b] or [r, g, b, a] as arrays of numbers; a curve as a list
// of keys, each [time, value] or [time, value, inTangent, outTangent]. Readers return false
// for a value of another shape. Floats are written in their shortest exact decimal form.
#include "Json.h"

#include "platform/core/AnimationCurve.h"
#include "platform/core/Color.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace JsonValues {
bool Read(const Json& j, bool& v);
bool Read(const Json& j, int& v);     // an integer in int range
bool Read(const Json& j, float& v);   // a number in float range
bool Read(const Json& j, double& v);
bool Read(const Json& j, Vector2& v);
bool Read(const Json& j, Vector3& v);
bool Read(const Json& j, Quaternion& v);
bool Read(const Json& j, Color& v);
bool Read(const Json& j, AnimationCurve& v);

Json Write(float v);
Json Write(const Vector2& v);
Json Write(const Vector3& v);
Json Write(const Quaternion& v);
Json Write(const Color& v);
Json Write(const AnimationCurve& v);

// The shape a reader accepts, for messages ("a number", "an array of 3 numbers", ...).
const char* Expected(const bool*);
const char* Expected(const int*);
const char* Expected(const float*);
const char* Expected(const double*);
const char* Expected(const Vector2*);
const char* Expected(const Vector3*);
const char* Expected(const Quaternion*);
const char* Expected(const Color*);
const char* Expected(const AnimationCurve*);
}  // namespace JsonValues
