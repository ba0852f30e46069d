/*
 * Converts the plain value types to and from JSON. Each Read overload checks shape and range first
 * and assigns its output only when the whole value is accepted, so after false the caller still
 * has its old value. The array types share Numbers, which goes through the float reader, and the
 * float parts of every written value go through Write(float), so range checks and number format
 * are each kept in one place.
 */
#include "JsonValues.h"

#include <charconv>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
// Needs exactly n entries, each a number in float range. A bad entry fails the whole array after
// earlier ones were already stored in out, which is why the readers pass a local buffer and not
// the target's members.
bool Numbers(const Json& j, size_t n, float* out) {
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (!JsonValues::Read(j[i], out[i])) return false;
    return true;
}
}  // namespace

namespace JsonValues {
bool Read(const Json& j, bool& v) {
    if (!j.is_boolean()) return false;
    v = j.get<bool>();
    return true;
}

bool Read(const Json& j, int& v) {
    // Unsigned values are compared as uint64_t before anything else: 18446744073709551615 fetched
    // as int64_t would become -1 and pass the range test below.
    if (j.is_number_unsigned()) {
        auto u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(INT_MAX)) return false;
        v = static_cast<int>(u);
        return true;
    }
    // A number written as 2.0 is a floating-point value to the library and is refused here, even
    // though it is whole.
    if (!j.is_number_integer()) return false;
    auto i = j.get<int64_t>();
    if (i < INT_MIN || i > INT_MAX) return false;
    v = static_cast<int>(i);
    return true;
}

bool Read(const Json& j, double& v) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    if (!std::isfinite(d)) return false;
    v = d;
    return true;
}

bool Read(const Json& j, float& v) {
    double d;
    // The range is tested while the value is still a double: 1e39 is above FLT_MAX, about 3.4e38,
    // and would not fit after the cast.
    if (!Read(j, d) || std::fabs(d) > FLT_MAX) return false;
    v = static_cast<float>(d);
    return true;
}

bool Read(const Json& j, Vector2& v) {
    float f[2];
    if (!Numbers(j, 2, f)) return false;
    v = {f[0], f[1]};
    return true;
}

bool Read(const Json& j, Vector3& v) {
    float f[3];
    if (!Numbers(j, 3, f)) return false;
    v = {f[0], f[1], f[2]};
    return true;
}

bool Read(const Json& j, Quaternion& v) {
    float f[4];
    if (!Numbers(j, 4, f)) return false;
    v = {f[0], f[1], f[2], f[3]};
    return true;
}

bool Read(const Json& j, Color& v) {
    // Alpha starts at 1. Numbers checks the size before it stores anything, so [1, 0, 0] fills
    // three slots and stays opaque, while a list of four fails the first try untouched and is read
    // by the second.
    float f[4] = {0, 0, 0, 1};
    if (!Numbers(j, 3, f) && !Numbers(j, 4, f)) return false;
    v = {f[0], f[1], f[2], f[3]};
    return true;
}

// A tangent may also be "Infinity" or "-Infinity" (a stepped segment), which JSON numbers cannot say.
bool ReadTangent(const Json& j, float& v) {
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "Infinity") v = INFINITY;
        else if (s == "-Infinity") v = -INFINITY;
        else return false;
        return true;
    }
    return Read(j, v);
}

Json WriteTangent(float v) {
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    return Write(v);
}

bool Read(const Json& j, AnimationCurve& v) {
    if (!j.is_array()) return false;
    std::vector<Keyframe> keys;
    keys.reserve(j.size());
    for (const Json& k : j) {
        // A two-entry key keeps the tangents Keyframe starts with. The writer leaves tangents out
        // only when both are 0, so the round trip relies on that starting value being 0.
        if (!k.is_array() || (k.size() != 2 && k.size() != 4)) return false;
        Keyframe key;
        if (!Read(k[0], key.time) || !Read(k[1], key.value)) return false;
        if (k.size() == 4 && (!ReadTangent(k[2], key.inTangent) || !ReadTangent(k[3], key.outTangent))) return false;
        keys.push_back(key);
    }
    v.SetKeys(std::move(keys));
    return true;
}

Json Write(float v) {
    // The shortest decimal that reads back as this float, carried in a double.
    char buf[32];
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
    // This libc++ (emscripten's) has no floating-point to_chars: widen the precision until
    // the text reads back as the same float; nine digits always do.
    for (int digits = 6; digits <= 9; ++digits) {
        // For 0.1f six digits already give "0.1", which reads back as the same float, so the loop
        // ends on its first pass.
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
#else
    // One byte is held back because to_chars writes no terminator and strtod below needs one.
    auto r = std::to_chars(buf, buf + sizeof buf - 1, v);
    *r.ptr = '\0';
#endif
    // Going through text keeps files short: 0.1f widened straight to double would be dumped as
    // 0.10000000149011612, whereas "0.1" parsed as a double is dumped as 0.1.
    return std::strtod(buf, nullptr);
}

Json Write(const Vector2& v) { return Json::array({Write(v.x), Write(v.y)}); }
Json Write(const Vector3& v) { return Json::array({Write(v.x), Write(v.y), Write(v.z)}); }
Json Write(const Quaternion& v) { return Json::array({Write(v.x), Write(v.y), Write(v.z), Write(v.w)}); }
Json Write(const Color& v) { return Json::array({Write(v.r), Write(v.g), Write(v.b), Write(v.a)}); }

Json Write(const AnimationCurve& v) {
    Json keys = Json::array();
    for (const Keyframe& k : v.Keys()) {
        if (k.inTangent == 0 && k.outTangent == 0)
            keys.push_back(Json::array({Write(k.time), Write(k.value)}));
        else
            keys.push_back(
                Json::array({Write(k.time), Write(k.value), WriteTangent(k.inTangent), WriteTangent(k.outTangent)}));
    }
    return keys;
}

// The pointer only selects the overload and is never read, so a caller can pass the address of the
// variable it failed to fill.
const char* Expected(const bool*) { return "true or false"; }
const char* Expected(const int*) { return "an integer"; }
const char* Expected(const float*) { return "a number"; }
const char* Expected(const double*) { return "a number"; }
const char* Expected(const Vector2*) { return "an array of 2 numbers"; }
const char* Expected(const Vector3*) { return "an array of 3 numbers"; }
const char* Expected(const Quaternion*) { return "an array of 4 numbers [x, y, z, w]"; }
const char* Expected(const Color*) { return "an array of 3 or 4 numbers [r, g, b, a]"; }
const char* Expected(const AnimationCurve*) {
    return "a list of keys, each [time, value] or [time, value, inTangent, outTangent] (a tangent may be "
           "\"Infinity\" or \"-Infinity\")";
}
}  // namespace JsonValues
