#pragma once

#include "engine/InstanceRegistry.h"

class RollProcessor;

// The other instances' notes as this roll last read them. The registry hands
// them out as one list that never changes, with a version: a frame keeps the
// list it has until the version moves, so a frame costs no copy of another
// instance's notes, and the roll repaints for them only when they changed.
class LinkedNotesCache
{
public:
    // The list in force, read again from the registry only when it changed.
    const LinkedNotesSnapshot& read (const RollProcessor& processor);
    // Whether the registry holds something newer than the list in force.
    bool isStale (const RollProcessor& processor) const;

private:
    LinkedNotesSnapshot snapshot;
};
