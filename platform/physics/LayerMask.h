#pragma once
// A set of physics layers: bit i stands for the layer with index i (0..31).
#include <cstdint>

struct LayerMask {
    uint32_t value = 0;

    static constexpr int kLayerCount = 32;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(uint32_t bits) : value(bits) {}

    static constexpr LayerMask None() { return LayerMask{0u}; }
    static constexpr LayerMask Everything() { return LayerMask{0xFFFFFFFFu}; }
    // The mask of one layer; an index outside 0..31 gives the empty mask.
    static constexpr LayerMask Of(int layer) {
        return IsValidLayer(layer) ? LayerMask{1u << layer} : None();
    }
    static constexpr bool IsValidLayer(int layer) { return layer >= 0 && layer < kLayerCount; }

    constexpr bool Contains(int layer) const { return IsValidLayer(layer) && (value >> layer) & 1u; }
    constexpr bool IsEmpty() const { return value == 0; }
    constexpr LayerMask With(int layer) const { return *this | Of(layer); }
    constexpr LayerMask Without(int layer) const { return LayerMask{value & ~Of(layer).value}; }

    constexpr LayerMask operator|(LayerMask o) const { return LayerMask{value | o.value}; }
    constexpr LayerMask operator&(LayerMask o) const { return LayerMask{value & o.value}; }
    constexpr LayerMask operator~() const { return LayerMask{~value}; }
    constexpr bool operator==(const LayerMask&) const = default;
};
