/*
 * Holds the layer names and, for each layer, a 32-bit row whose bit b says whether it collides
 * with layer b. SetCollides writes both rows of a pair, so Collides can read just one and
 * CollisionMask can return a row as it is.
 */
#include "PhysicsLayers.h"

#include "platform/core/Log.h"

PhysicsLayers::PhysicsLayers() {
    _names[Default] = "Default";
    _names[Static] = "Static";
    _names[Dynamic] = "Dynamic";
    _names[Target] = "Target";
    _names[Tap] = "Tap";
    // After these three calls the row of Dynamic is 0b1010: bit 1 for Static and bit 3 for Target.
    SetCollides(Default, Default, true);
    SetCollides(Dynamic, Static, true);
    SetCollides(Dynamic, Target, true);
}

int PhysicsLayers::NameToLayer(std::string_view name) const {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (!name.empty()) {
        for (int i = 0; i < kCount; ++i)
            if (_names[i] == name) return i;
    }
    std::string text = "Physics layer \"";
    text.append(name);
    text += "\" is not defined.";
    Log::Error(text);
    return -1;
}

std::string_view PhysicsLayers::LayerToName(int layer) const {
    return LayerMask::IsValidLayer(layer) ? std::string_view{_names[layer]} : std::string_view{};
}

LayerMask PhysicsLayers::GetMask(std::initializer_list<std::string_view> names) const {
    LayerMask mask;
    // An unknown name gives -1, for which With adds no bit.
    for (std::string_view n : names) mask = mask.With(NameToLayer(n));
    return mask;
}

void PhysicsLayers::SetName(int layer, std::string_view name) {
    if (!LayerMask::IsValidLayer(layer)) {
        Log::Error("Physics layer index out of range.");
        return;
    }
    _names[layer] = std::string(name);
}

bool PhysicsLayers::Collides(int a, int b) const {
    return LayerMask::IsValidLayer(a) && LayerMask::IsValidLayer(b) && ((_rows[a] >> b) & 1u);
}

void PhysicsLayers::SetCollides(int a, int b, bool collides) {
    if (!LayerMask::IsValidLayer(a) || !LayerMask::IsValidLayer(b)) {
        Log::Error("Physics layer index out of range.");
        return;
    }
    if (collides) {
        _rows[a] |= 1u << b;
        _rows[b] |= 1u << a;
    } else {
        _rows[a] &= ~(1u << b);
        _rows[b] &= ~(1u << a);
    }
}

LayerMask PhysicsLayers::CollisionMask(int layer) const {
    return LayerMask::IsValidLayer(layer) ? LayerMask{_rows[layer]} : LayerMask::None();
}
