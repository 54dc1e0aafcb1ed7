#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include <juce_graphics/juce_graphics.h>

#include "engine/NoteData.h"

// The roll's view of the other instances in the process. Instances are
// named by their registry id only, never by their processor: the host may
// delete a processor at any moment, and an id that is gone matches nothing.
// None of it is saved.
struct RollLink
{
    std::set<std::uint64_t> hiddenInstances;  // the eye is closed: no ghost notes
    bool dragActive = false;                  // another instance's notes follow the pointer
    std::uint64_t dragSource = 0;             // registry id of that instance; 0 none
    juce::String dragName;
    std::uint32_t dragColour = 0;
    juce::Point<float> dragPosition;          // roll coordinates
    std::vector<NoteData> dragNotes;          // copies taken at the press
};
