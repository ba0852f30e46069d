#pragma once
// The scheduler's group table: tweeners waiting for the next pass, by duration. Keys compare
// as exact floats and are visited in first-added order; each list keeps scheduling order.
// Clearing keeps the lists' storage, so a table that fills and empties every frame stops
// allocating once it has grown.
#include "kit/tween/ZestTweener.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace Zestworks {

class ZestGroupTable {
public:
    struct Group {
        float duration = 0;
        std::vector<std::shared_ptr<ZestTweener>> tweens;
    };

    void Add(float duration, std::shared_ptr<ZestTweener> tween);
    void Clear();
    bool Empty() const { return _count == 0; }
    size_t GroupCount() const { return _count; }
    const Group& At(size_t i) const { return _groups[i]; }
    size_t TweenCount() const;

private:
    std::vector<Group> _groups;  // the first _count are in use; the rest keep their storage
    size_t _count = 0;
};

}  // namespace Zestworks
