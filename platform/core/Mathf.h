#pragma once
// Scalar helpers shared by every layer.
//
// Sin, Cos, Asin, Acos and Atan2 are our own, written with nothing but IEEE additions,
// multiplications, divisions and square roots, because the C libraries of the desktop
// (glibc) and of the WebAssembly build (musl) round differently: a sweep of two million
// inputs disagreed in the last bit on 1% to 18% of them, depending on the function. Every
// computation that decides a contact or a pose goes through these, so that a session
// played in a browser replays natively to the same trace. The float forms work in double
// and round once. Accuracy: within three units in the last place of a double.
#include <algorithm>
#include <cmath>

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;

double Sin(double x);
double Cos(double x);
double Asin(double x);  // NaN outside [-1, 1]
double Acos(double x);  // NaN outside [-1, 1]
// The C library's conventions for zeros, infinities and NaN.
double Atan2(double y, double x);
inline float Sin(float x) { return static_cast<float>(Sin(static_cast<double>(x))); }
inline float Cos(float x) { return static_cast<float>(Cos(static_cast<double>(x))); }
inline float Asin(float x) { return static_cast<float>(Asin(static_cast<double>(x))); }
inline float Acos(float x) { return static_cast<float>(Acos(static_cast<double>(x))); }
inline float Atan2(float y, float x) { return static_cast<float>(Atan2(static_cast<double>(y), static_cast<double>(x))); }
// Exact products and one rounded sum before the (exactly rounded) square root.
inline float Hypot(float a, float b) {
    return static_cast<float>(std::sqrt(static_cast<double>(a) * a + static_cast<double>(b) * b));
}

inline float Clamp(float v, float lo, float hi) { return std::max(lo, std::min(hi, v)); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline bool Approximately(float a, float b, float eps = 1e-5f) { return std::fabs(a - b) <= eps; }
// Wraps degrees into [0, 360).
inline float Repeat360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
// Signed angle in (-180, 180].
inline float DeltaAngle(float current, float target) {
    float d = Repeat360(target - current);
    return d > 180.0f ? d - 360.0f : d;
}
}  // namespace Mathf
