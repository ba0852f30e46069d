#pragma once
// The broad phase for resting colliders: their bounds sorted along one axis (the one along
// which their centres spread most), so that a query scans only the entries whose interval
// on that axis can meet it. Entries much wider than the typical one (a floor, a wall) sit
// in a short side list that every query scans, so they do not widen every scan.
// Rebuilt only when a resting collider changes; queries never allocate.
#include "OrientedBox.h"

#include <algorithm>
#include <cstdint>
#include <vector>

class SweepIndex {
public:
    struct Entry {
        Aabb bounds;
        uint32_t index;      // the collider's slot
        uint32_t layerBit;   // 1 << its layer
        uint32_t exclusion;  // the layers it ignores
    };

    void Reserve(size_t n);
    void Clear();
    void Add(const Entry& e) { _entries.push_back(e); }
    // Sorts the entries added since Clear; queries are valid until the next Clear.
    void Build();

    int Axis() const { return _axis; }

    // Calls f(entry) for every entry whose interval on Axis() meets [lo, hi], and for every
    // wide entry; f still has to test the other axes.
    template <class F>
    void ForRange(float lo, float hi, F&& f) const {
        const float from = lo - _maxWidth;
        auto first = std::lower_bound(_mins.begin(), _mins.end(), from);
        auto last = std::upper_bound(first, _mins.end(), hi);
        for (auto i = first - _mins.begin(), end = last - _mins.begin(); i < end; ++i) {
            const Entry& e = _sorted[size_t(i)];
            if (e.bounds.max[_axis] >= lo) f(e);
        }
        for (const Entry& e : _wide) f(e);
    }

    // Calls f(entry) for every entry whose bounds overlap q.
    template <class F>
    void Query(const Aabb& q, F&& f) const {
        ForRange(q.min[_axis], q.max[_axis], [&](const Entry& e) {
            // No short-circuits: most entries of the strip fail on some axis, and the
            // branches would mispredict.
            const Aabb& b = e.bounds;
            const bool overlap = (b.min.x <= q.max.x) & (q.min.x <= b.max.x) & (b.min.y <= q.max.y) &
                                 (q.min.y <= b.max.y) & (b.min.z <= q.max.z) & (q.min.z <= b.max.z);
            if (overlap) f(e);
        });
    }

private:
    std::vector<Entry> _entries;  // as added
    std::vector<Entry> _sorted;   // by bounds.min on _axis
    std::vector<float> _mins;     // bounds.min on _axis of _sorted, for the binary searches
    std::vector<Entry> _wide;
    int _axis = 0;
    float _maxWidth = 0;
};
