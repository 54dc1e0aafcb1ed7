#pragma once

#include <vector>

#include <juce_core/juce_core.h>

#include "generators/RhythmPattern.h"

// The chop generator's rhythms: the built-ins first (the computed ones, then
// the embedded file's), then the user's MIDI files from rhythmsFolder(), with
// a name per pattern in the same order.
class RhythmList
{
public:
    // Rebuilds the whole list.
    void loadRhythms();

    // Rereads the user's files, leaving the built-ins alone. Creates the
    // rhythm folder when it is missing (and can be named). Files that do not
    // read or hold no complete note are left out, silently.
    void loadUserRhythms();

    void addRhythm (const juce::String& name, const RhythmPattern& pattern);

    const std::vector<RhythmPattern>& getPatterns() const noexcept { return patterns; }
    const juce::StringArray& getNames() const noexcept { return names; }
    int getBuiltInRhythmCount() const noexcept { return builtInRhythmCount; }

private:
    std::vector<RhythmPattern> patterns;
    juce::StringArray names;
    int builtInRhythmCount = 0;
};
