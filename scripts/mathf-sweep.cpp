// The bits of the trigonometry that decides contacts and poses, over a sweep of inputs,
// from our own functions (platform/core/Mathf) and from the C library's. Built natively
// and for WebAssembly by check-math-bits.sh, which compares the two outputs line by line.
// Each line: function, source (ours or libc), inputs swept, and a hash of the result bits.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/core/Mathf.h"

namespace {
uint64_t Mix(uint64_t h, uint64_t v) { return (h ^ v) * 0x100000001b3ULL; }
uint64_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}
uint64_t Bits(double f) {
    uint64_t u;
    std::memcpy(&u, &f, 8);
    return u;
}
// Keeps the C library's calls at run time: a folded constant would be the compiler's answer.
volatile double g_opaque = 0;

constexpr int kInputs = 1000003;
double Input(int i, double from, double to) { return g_opaque + from + (to - from) * (i + 0.5) / kInputs; }

template <class F>
void Sweep(const char* name, const char* source, F f) {
    uint64_t h = 1469598103934665603ULL;
    for (int i = 0; i < kInputs; ++i) h = Mix(h, f(i));
    std::printf("%-7s %-4s %d %016llx\n", name, source, kInputs, static_cast<unsigned long long>(h));
}
}  // namespace

int main() {
    Sweep("sinf", "ours", [](int i) { return Bits(Mathf::Sin(float(Input(i, -20, 20)))); });
    Sweep("sinf", "libc", [](int i) { return Bits(std::sin(float(Input(i, -20, 20)))); });
    Sweep("cosf", "ours", [](int i) { return Bits(Mathf::Cos(float(Input(i, -20, 20)))); });
    Sweep("cosf", "libc", [](int i) { return Bits(std::cos(float(Input(i, -20, 20)))); });
    Sweep("acosf", "ours", [](int i) { return Bits(Mathf::Acos(float(Input(i, -1, 1)))); });
    Sweep("acosf", "libc", [](int i) { return Bits(std::acos(float(Input(i, -1, 1)))); });
    Sweep("asinf", "ours", [](int i) { return Bits(Mathf::Asin(float(Input(i, -1, 1)))); });
    Sweep("asinf", "libc", [](int i) { return Bits(std::asin(float(Input(i, -1, 1)))); });
    Sweep("atan2f", "ours", [](int i) { return Bits(Mathf::Atan2(float(Input(i, -1, 1)), float(std::fmod(i * 0.618, 2.0) - 1))); });
    Sweep("atan2f", "libc", [](int i) { return Bits(std::atan2(float(Input(i, -1, 1)), float(std::fmod(i * 0.618, 2.0) - 1))); });
    Sweep("hypotf", "ours", [](int i) { return Bits(Mathf::Hypot(float(Input(i, -50, 50)), float(std::fmod(i * 0.618, 30.0)))); });
    Sweep("hypotf", "libc", [](int i) { return Bits(std::hypot(float(Input(i, -50, 50)), float(std::fmod(i * 0.618, 30.0)))); });
    Sweep("sin", "ours", [](int i) { return Bits(Mathf::Sin(Input(i, -20, 20))); });
    Sweep("sin", "libc", [](int i) { return Bits(std::sin(Input(i, -20, 20))); });
    Sweep("cos", "ours", [](int i) { return Bits(Mathf::Cos(Input(i, -20, 20))); });
    Sweep("cos", "libc", [](int i) { return Bits(std::cos(Input(i, -20, 20))); });
    Sweep("acos", "ours", [](int i) { return Bits(Mathf::Acos(Input(i, -1, 1))); });
    Sweep("acos", "libc", [](int i) { return Bits(std::acos(Input(i, -1, 1))); });
    Sweep("asin", "ours", [](int i) { return Bits(Mathf::Asin(Input(i, -1, 1))); });
    Sweep("asin", "libc", [](int i) { return Bits(std::asin(Input(i, -1, 1))); });
    Sweep("atan2", "ours", [](int i) { return Bits(Mathf::Atan2(Input(i, -1, 1), std::fmod(i * 0.618, 2.0) - 1)); });
    Sweep("atan2", "libc", [](int i) { return Bits(std::atan2(Input(i, -1, 1), std::fmod(i * 0.618, 2.0) - 1)); });
    return 0;
}
