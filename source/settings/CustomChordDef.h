#pragma once

#include <vector>

#include <juce_core/juce_core.h>

// One chord of the user's own. A chord made in the dialog starts at 0 and
// ascends; one read from the file keeps the file's order.
struct CustomChordDef
{
    juce::String name { "Custom" };
    std::vector<int> intervals { 0 };
    juce::String family { "Custom" };
    bool allowInversions = true;   // kept and written back; nothing else reads it

    // Two definitions are the same chord when name and intervals agree.
    bool sameChord (const CustomChordDef& other) const
    {
        return name == other.name && intervals == other.intervals;
    }
};
