#pragma once
// A level's state between moves, as the solver and the in-game hint name it: every turner's
// direction in whole degrees (counter-clockwise from screen right; "-" once its root is
// gone) in the level's hierarchy order, then every socket's seat ("1" matched, "0" not, "-" gone).
// Two states that read alike are one state: a move's outcome depends on nothing else (the
// swing's latch and seat flags follow from the poses and seats at rest).
//   "Y1 0 Y2 180 P1 - | 10-"
#include <string>
#include <vector>

#include "platform/core/Ref.h"

class GameObject;
class Root;
class Target;
class Turner;

namespace Levels {
class LevelStateReader {
public:
    // Takes the level's turners and sockets once, at the level's start.
    explicit LevelStateReader(const GameObject& level);
    std::string Read() const;
    const std::vector<std::string>& TurnerNames() const { return _names; }
    // Turners of roots still in play, as indices into TurnerNames().
    std::vector<int> LiveTurners() const;
    // Seated sockets of roots still in play.
    int MatchedSockets() const;
    Turner* GetTurner(int index) const;

private:
    std::vector<Ref<Turner>> _turners;
    std::vector<std::string> _names;
    std::vector<Ref<Target>> _sockets;
    std::vector<Ref<Root>> _socketRoots;
};
}  // namespace Levels
