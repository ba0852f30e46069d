#pragma once
// The shared random generator: our own algorithm (PCG32) and our own range mapping, so a
// seed gives the same numbers on every toolchain.
#include <cstdint>

class Pcg32 {
public:
    explicit Pcg32(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t Next();
    // [min, max) for integers; min when max <= min.
    int Range(int min, int maxExclusive);
    // [min, max], both ends included.
    float Range(float min, float max);
    float Value();  // [0, 1]

private:
    uint64_t _state = 0;
    uint64_t _inc = 0;
};

namespace Random {
void InitState(uint64_t seed);
int Range(int min, int maxExclusive);
float Range(float min, float max);
float Value();
Pcg32& Shared();
}  // namespace Random
