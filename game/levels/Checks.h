#pragma once
// The rules a level's pose must keep, read off the live level: what touches at rest, what
// a swing would touch the moment it starts, and what leaves the view. Each broken rule is
// one finding naming the objects.
#include <string>
#include <vector>

class GameObject;
class Turner;
struct Vector2;

namespace Levels {
struct Finding {
    std::string objects;  // "Y1/Pipe, Socket"
    std::string rule;     // what is wrong, in the designer's words
};

// Colliders of the level that touch while nothing moves. Allowed: pieces that never move
// against each other (one turner's own pieces, a root's pieces outside its arms) and a tip
// seated in its own socket.
void RestTouches(const GameObject& level, std::vector<Finding>& out);

// When `tapped`'s swing starts, each collider of the moving part that touches a resting one
// under the layers the swing uses (its joint collider and pipes and those of the later
// turners on "Dynamic", the tapped joint ignoring "Static"); a tip seated in its own
// socket may.
void StartTouches(Turner& tapped, const GameObject& level, std::vector<Finding>& out);
// The same for every turner of a root still in play.
void StartTouchesOfLevel(const GameObject& level, std::vector<Finding>& out);

// Pairs of roots whose palettes share a colour. From the 22nd level played on each root
// draws from its palette, and two roots in one colour would no longer tell the player whose
// socket is whose.
void SharedPalettes(const GameObject& level, std::vector<Finding>& out);

// Pieces (every collider but the tap areas) reaching outside a view of half-height
// `cameraSize` and width aspect × height, centred on `center`.
void ViewFit(const GameObject& level, Vector2 center, float cameraSize, float aspect, std::vector<Finding>& out);

// The narrowest framing the game uses: a 9:16 portrait phone.
inline constexpr float kNarrowestAspect = 9.0f / 16.0f;

// The path of an object below the level's top ("Yellow Root/Arm/Y1/Pipe").
std::string PathInLevel(const GameObject& object, const GameObject& level);
}  // namespace Levels
