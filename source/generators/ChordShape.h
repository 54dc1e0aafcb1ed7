#pragma once

#include <vector>

#include <juce_core/juce_core.h>

// The Stamp tool's chord families, in palette order.
enum ChordFamily : int
{
    singleFamily = 0,
    intervalsFamily = 1,
    triadsFamily = 2,
    seventhsFamily = 3,
    extendedFamily = 4,
    specialFamily = 5,
    customFamily = 6
};

// A chord: its name and its intervals in semitones above the root. The fixed
// tables list them ascending from 0; a custom chord holds whatever its
// definition holds, in any order.
struct ChordShape
{
    juce::String name;
    std::vector<int> intervals;
};
