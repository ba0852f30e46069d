/*
 * Finds a tweener's group by a linear search over the groups in use, and takes over an emptied
 * group before growing the vector.
 */
#include "kit/tween/ZestGroupTable.h"

#include <cmath>
#include <utility>

namespace Zestworks {

namespace {
// NaN never equals itself, so without the second test each tweener with a NaN duration would open
// another group.
bool SameKey(float x, float y) { return x == y || (std::isnan(x) && std::isnan(y)); }
}  // namespace

void ZestGroupTable::Add(float duration, std::shared_ptr<ZestTweener> tween) {
    for (size_t i = 0; i < _count; ++i) {
        if (SameKey(_groups[i].duration, duration)) {
            _groups[i].tweens.push_back(std::move(tween));
            return;
        }
    }
    if (_count == _groups.size()) _groups.emplace_back();
    Group& g = _groups[_count++];
    g.duration = duration;
    g.tweens.push_back(std::move(tween));
}

void ZestGroupTable::Clear() {
    for (size_t i = 0; i < _count; ++i) _groups[i].tweens.clear();
    _count = 0;
}

size_t ZestGroupTable::TweenCount() const {
    size_t n = 0;
    for (size_t i = 0; i < _count; ++i) n += _groups[i].tweens.size();
    return n;
}

}  // namespace Zestworks
