/*
 * Steps one 64-bit state and scrambles it into 32-bit draws, which are then mapped onto integer
 * and float ranges. The namespace functions share a single generator, so a draw by one caller
 * shifts what the next one gets.
 */
#include "Random.h"

void Pcg32::Seed(uint64_t seed) {
    _state = 0;
    _inc = (seed << 1u) | 1u;
    Next();
    _state += seed ^ 0x853c49e6748fea9bULL;
    Next();
}

uint32_t Pcg32::Next() {
    uint64_t old = _state;
    _state = old * 6364136223846793005ULL + _inc;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    // Masking with 31 turns a left shift of 32, undefined for this type, into 0 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Pcg32::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    // The high half of the 64-bit product scales the draw: with a span of 10, a draw of 2147483648
    // gives offset 5.
    return static_cast<int>(min + static_cast<int64_t>((uint64_t(Next()) * span) >> 32));
}

float Pcg32::Value() { return static_cast<float>(double(Next()) / 4294967295.0); }

float Pcg32::Range(float min, float max) {
    double u = double(Next()) / 4294967295.0;
    return static_cast<float>(min + (double(max) - min) * u);
}

namespace Random {
Pcg32& Shared() {
    static Pcg32 g(1);
    return g;
}
void InitState(uint64_t seed) { Shared().Seed(seed); }
int Range(int min, int maxExclusive) { return Shared().Range(min, maxExclusive); }
float Range(float min, float max) { return Shared().Range(min, max); }
float Value() { return Shared().Value(); }
}  // namespace Random
