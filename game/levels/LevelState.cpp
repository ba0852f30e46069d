/*
 * Turns a running level into a text key that names its state. The constructor captures turners and
 * sockets once into parallel vectors, and the later reads walk those in the same order, asking
 * afresh each time which roots are still in play.
 */
#include "LevelState.h"

#include "game/puzzle/InputManager.h"
#include "game/puzzle/Root.h"
#include "game/puzzle/Target.h"
#include "game/puzzle/Turner.h"
#include "platform/core/Core.h"
#include "platform/core/Mathf.h"

#include <algorithm>
#include <cmath>

namespace Levels {
namespace {
// A root is in play while its input manager still lists it; a null root or one without a manager
// counts as gone.
bool InPlay(const Root* root) {
    const InputManager* input = root ? root->GetInputManager() : nullptr;
    if (!input) return false;
    return std::any_of(input->roots.begin(), input->roots.end(), [&](const Ref<Root>& r) { return r.Get() == root; });
}
bool InPlay(const Turner& t) { return t.GetGameObject()->ActiveInHierarchy() && InPlay(t.GetRoot()); }
}  // namespace

LevelStateReader::LevelStateReader(const GameObject& level) {
    std::vector<Turner*> turners;
    level.GetComponentsInChildren<Turner>(turners);
    for (Turner* t : turners) {
        // The name is kept apart from the reference, so Read can still print it once the turner is
        // gone.
        _turners.emplace_back(t);
        _names.push_back(t->GetGameObjectName());
    }
    std::vector<Target*> sockets;
    level.GetComponentsInChildren<Target>(sockets);
    for (Target* s : sockets) {
        _sockets.emplace_back(s);
        _socketRoots.emplace_back(s->GetComponentInParent<Root>());
    }
}

std::string LevelStateReader::Read() const {
    std::string s;
    for (size_t i = 0; i < _turners.size(); ++i) {
        if (i) s += ' ';
        s += _names[i];
        const Turner* t = _turners[i].Get();
        if (!t || !InPlay(*t)) {
            s += " -";
            continue;
        }
        Vector3 f = t->GetTransform()->forward();
        long deg = std::lround(Mathf::Atan2(f.y, f.x) * 180.0 / 3.14159265358979323846);
        // Atan2 gives -180 to 180, and this wraps it to 0 to 359: straight down is -90 and becomes
        // 270, while -180 and 180 both read as 180, so one direction has one key.
        s += ' ' + std::to_string(((deg % 360) + 360) % 360);
    }
    s += " | ";
    // A gone root's sockets dissolve some time after it leaves play: they read as gone at once.
    for (size_t i = 0; i < _sockets.size(); ++i)
        s += !InPlay(_socketRoots[i].Get()) ? '-' : _sockets[i] && _sockets[i]->isMatched ? '1' : '0';
    return s;
}

std::vector<int> LevelStateReader::LiveTurners() const {
    std::vector<int> live;
    for (size_t i = 0; i < _turners.size(); ++i)
        if (const Turner* t = _turners[i].Get(); t && InPlay(*t)) live.push_back(static_cast<int>(i));
    return live;
}

int LevelStateReader::MatchedSockets() const {
    int n = 0;
    for (size_t i = 0; i < _sockets.size(); ++i) n += InPlay(_socketRoots[i].Get()) && _sockets[i] && _sockets[i]->isMatched;
    return n;
}
}  // namespace Levels

namespace Levels {
Turner* LevelStateReader::GetTurner(int index) const {
    return index >= 0 && static_cast<size_t>(index) < _turners.size() ? _turners[static_cast<size_t>(index)].Get() : nullptr;
}
}  // namespace Levels
