#pragma once
// Slot storage behind voice handles, shared by the back ends: slots are reused, each reuse
// bumps the slot's generation so that old handles stop matching, and nothing is allocated
// once the table has grown to the largest number of voices alive at one time.
#include <cstdint>
#include <vector>

#include "platform/audio/VoiceId.h"

template <class Slot>
class VoiceTable {
public:
    VoiceId Create() {
        uint32_t index;
        if (!_free.empty()) {
            index = _free.back();
            _free.pop_back();
        } else {
            index = static_cast<uint32_t>(_entries.size());
            _entries.emplace_back();
            // Every slot can be free at once; keep room so a release never allocates.
            _free.reserve(_entries.capacity());
        }
        Entry& e = _entries[index];
        e.alive = true;
        e.slot = Slot{};
        ++_live;
        return {index, e.generation};
    }

    // Releases the slot; returns false for a handle that matches no live voice.
    bool Destroy(VoiceId id) {
        Entry* e = Match(id);
        if (!e) return false;
        e->alive = false;
        e->slot = Slot{};
        e->generation = e->generation == UINT32_MAX ? 1 : e->generation + 1;
        _free.push_back(id.index);
        --_live;
        return true;
    }

    Slot* Find(VoiceId id) {
        Entry* e = Match(id);
        return e ? &e->slot : nullptr;
    }
    const Slot* Find(VoiceId id) const { return const_cast<VoiceTable*>(this)->Find(id); }

    int LiveCount() const { return _live; }

    template <class F>
    void ForEachLive(F&& f) {
        for (Entry& e : _entries)
            if (e.alive) f(e.slot);
    }

private:
    struct Entry {
        uint32_t generation = 1;
        bool alive = false;
        Slot slot{};
    };

    Entry* Match(VoiceId id) {
        if (id.generation == 0 || id.index >= _entries.size()) return nullptr;
        Entry& e = _entries[id.index];
        return e.alive && e.generation == id.generation ? &e : nullptr;
    }

    std::vector<Entry> _entries;
    std::vector<uint32_t> _free;
    int _live = 0;
};
