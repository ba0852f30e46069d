#pragma once
// The project's named physics layers (0..31) and its symmetric layer collision matrix.
//
// A default-constructed PhysicsLayers holds the project's settings:
//   0 "Default"  collides with Default
//   1 "Static"   pieces at rest            collides with Dynamic
//   2 "Dynamic"  pieces of a swinging arm  collides with Static and Target
//   3 "Target"   sockets                   collides with Dynamic
//   4 "Tap"      the turners' tap colliders (ray casts only) collides with nothing
// The other indices are unnamed and collide with nothing until the project sets them.
#include "LayerMask.h"

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

class PhysicsLayers {
public:
    static constexpr int kCount = LayerMask::kLayerCount;
    static constexpr int Default = 0;
    static constexpr int Static = 1;
    static constexpr int Dynamic = 2;
    static constexpr int Target = 3;
    static constexpr int Tap = 4;

    PhysicsLayers();

    // The index of the layer with this name (the lowest one if several share it); -1 and an
    // error line when no layer has it.
    int NameToLayer(std::string_view name) const;
    // The layer's name; empty for an unnamed layer or an index outside 0..31.
    std::string_view LayerToName(int layer) const;
    // The mask of the named layers; unknown names are reported and left out.
    LayerMask GetMask(std::initializer_list<std::string_view> names) const;
    void SetName(int layer, std::string_view name);

    // Whether colliders on layers a and b may report contacts; false for invalid indices.
    bool Collides(int a, int b) const;
    // Sets the matrix entry for (a, b) and (b, a).
    void SetCollides(int a, int b, bool collides);
    // The layers that layer collides with.
    LayerMask CollisionMask(int layer) const;

private:
    std::array<std::string, kCount> _names;
    std::array<uint32_t, kCount> _rows{};
};
