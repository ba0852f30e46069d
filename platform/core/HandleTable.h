#pragma once
// The one generational slot table behind every id the engine hands out (objects, colliders
// and bodies, voices, tweens, sequences). Slots are reused; nothing is allocated once the
// table has grown to the most entries alive at one time.
//
// Wrap-around, the same for every table: each new entry takes the next value of one
// process-wide 32-bit generation counter, which skips 0 when it wraps (0 never names an
// entry). So a handle kept past its entry, or past its table (an earlier scene's tween),
// matches nothing until the counter has gone once round, whichever table it came from.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace HandleGeneration {
// The value after g; 0 is skipped.
constexpr uint32_t After(uint32_t g) { return g == UINT32_MAX ? 1 : g + 1; }
// Takes the next generation from the process-wide counter.
uint32_t Take();
}  // namespace HandleGeneration

struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0: none
    constexpr bool IsSet() const { return generation != 0; }
    constexpr bool operator==(const Handle&) const = default;
};

template <class T>
class HandleTable {
public:
    // A live entry holding a default T.
    Handle Create() {
        uint32_t index;
        if (!_free.empty()) {
            index = _free.back();
            _free.pop_back();
        } else {
            index = static_cast<uint32_t>(_entries.size());
            _entries.emplace_back();
            // Every slot can be free at once; keep room so that a release never allocates.
            _free.reserve(_entries.capacity());
        }
        Entry& e = _entries[index];
        e.generation = HandleGeneration::Take();
        e.live = true;
        e.value = T{};
        ++_live;
        return {index, e.generation};
    }

    // Frees the entry (its value reset); false for a handle that matches no live entry.
    bool Destroy(Handle h) {
        Entry* e = Match(h);
        if (!e) return false;
        e->live = false;
        e->value = T{};
        _free.push_back(h.index);
        --_live;
        return true;
    }

    T* Find(Handle h) {
        Entry* e = Match(h);
        return e ? &e->value : nullptr;
    }
    const T* Find(Handle h) const { return const_cast<HandleTable*>(this)->Find(h); }

    // Dense walk by slot index, live or not, for the tables that keep their own order.
    uint32_t SlotCount() const { return static_cast<uint32_t>(_entries.size()); }
    bool IsLiveAt(uint32_t index) const { return _entries[index].live; }
    T& At(uint32_t index) { return _entries[index].value; }
    const T& At(uint32_t index) const { return _entries[index].value; }
    Handle HandleAt(uint32_t index) const { return {index, _entries[index].generation}; }

    int LiveCount() const { return _live; }
    void Reserve(size_t n) {
        _entries.reserve(n);
        _free.reserve(_entries.capacity());
    }
    void Clear() {
        _entries.clear();
        _free.clear();
        _live = 0;
    }

    template <class F>
    void ForEachLive(F&& f) {
        for (Entry& e : _entries)
            if (e.live) f(e.value);
    }

private:
    struct Entry {
        uint32_t generation = 0;
        bool live = false;
        T value{};
    };

    Entry* Match(Handle h) {
        if (h.generation == 0 || h.index >= _entries.size()) return nullptr;
        Entry& e = _entries[h.index];
        return e.live && e.generation == h.generation ? &e : nullptr;
    }

    std::vector<Entry> _entries;
    std::vector<uint32_t> _free;
    int _live = 0;
};
