#include "SweepIndex.h"

#include <cmath>

namespace {
// An entry wider than this many times the mean width goes to the side list.
constexpr float kWideFactor = 8.0f;
}  // namespace

void SweepIndex::Reserve(size_t n) {
    _entries.reserve(n);
    _sorted.reserve(n);
    _mins.reserve(n);
    _wide.reserve(n);
}

void SweepIndex::Clear() {
    _entries.clear();
    _sorted.clear();
    _mins.clear();
    _wide.clear();
    _maxWidth = 0;
}

void SweepIndex::Build() {
    _sorted.clear();
    _mins.clear();
    _wide.clear();
    _maxWidth = 0;
    if (_entries.empty()) return;

    // The axis along which the centres spread most.
    double lo[3], hi[3];
    for (int k = 0; k < 3; ++k) {
        lo[k] = INFINITY;
        hi[k] = -INFINITY;
    }
    double meanWidth[3] = {0, 0, 0};
    for (const Entry& e : _entries) {
        for (int k = 0; k < 3; ++k) {
            double c = 0.5 * (double(e.bounds.min[k]) + double(e.bounds.max[k]));
            lo[k] = std::fmin(lo[k], c);
            hi[k] = std::fmax(hi[k], c);
            meanWidth[k] += double(e.bounds.max[k]) - double(e.bounds.min[k]);
        }
    }
    _axis = 0;
    for (int k = 1; k < 3; ++k)
        if (hi[k] - lo[k] > hi[_axis] - lo[_axis]) _axis = k;
    const float wideLimit = float(kWideFactor * meanWidth[_axis] / double(_entries.size()));

    for (const Entry& e : _entries) {
        const float w = e.bounds.max[_axis] - e.bounds.min[_axis];
        if (w > wideLimit && _entries.size() > 1) {
            _wide.push_back(e);
        } else {
            _sorted.push_back(e);
            _maxWidth = std::fmax(_maxWidth, w);
        }
    }
    const int axis = _axis;
    // A total order, so that every standard library sorts the same way.
    std::sort(_sorted.begin(), _sorted.end(), [axis](const Entry& a, const Entry& b) {
        if (a.bounds.min[axis] != b.bounds.min[axis]) return a.bounds.min[axis] < b.bounds.min[axis];
        return a.index < b.index;
    });
    for (const Entry& e : _sorted) _mins.push_back(e.bounds.min[axis]);
}
