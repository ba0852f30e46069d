#pragma once
// The state of one scene's sequence runner (its scene's engine holds it; Sequence.cpp is
// the only code that works on it). Destroying it stops every sequence left.
#include "HandleTable.h"
#include "Sequence.h"

#include <vector>

class SequenceRunner {
public:
    SequenceRunner() = default;
    ~SequenceRunner() { Sequences::StopEvery(*this); }
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;

    struct Slot {
        Sequence::Handle handle = nullptr;
        const Component* owner = nullptr;
        int running = 0;
        bool stopRequested = false;
        Handle awaiter;  // none: nobody waits
    };
    struct WaitEntry {
        Handle sequence;
        Wait::Kind kind;
        int frame;
        double start;
        double seconds;
    };

    HandleTable<Slot> slots;
    std::vector<WaitEntry> frameWaits, endWaits, fixedWaits;
    std::vector<WaitEntry> scratch, kept;
};
