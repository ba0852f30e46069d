#pragma once
// Random level layouts from the blocks, in the authoring form (turners by "segment", each
// root's socket by "after"), for the level tools to solve and check. Only a cheap plane
// test happens here (everything in the view, no pieces of two roots near each other at
// rest or where a socket goes); the real rules are the tools' check on the game itself.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/assets/Json.h"
#include "platform/core/Random.h"

namespace Levels {
struct LayoutOptions {
    int roots = 2;        // 1 to 5, one colour each
    int turners = 2;      // in all, at least one per root
    int socketTaps = 2;   // taps of its own arm after which each root's tip ends in its socket
    float cameraSize = 8;
};

// The turners of one root's arm as the plane sees them.
struct ArmLayout {
    std::string colour;               // "Yellow"
    float bodyX = 0, bodyY = 0;
    std::vector<int> segments;        // degrees counter-clockwise from screen right
    std::vector<std::string> names;   // "Y1", "Y2"
    std::vector<std::string> socketTaps;
};

struct Layout {
    std::vector<ArmLayout> arms;
    float cameraSize = 8;
};

// False with the reason for options no layout can have.
bool ValidLayoutOptions(const LayoutOptions& o, std::string& error);

// One random layout drawn from rng; the same draws give the same layout.
Layout RandomLayout(const LayoutOptions& o, Pcg32& rng);

// The plane test: true when nothing is plainly out of the view or in another root's way.
bool PlausibleLayout(const Layout& layout);

// The level file, named `name`; each root is a colour block, whose palettes are disjoint.
Json LayoutLevel(const Layout& layout, const std::string& name);
}  // namespace Levels
