#pragma once

#include <map>

#include <juce_core/juce_core.h>

// How far a synth is known to work with per-note expression. The values are
// stored in the scan cache, so they never change.
struct CompatTier
{
    static constexpr int Verified = 0;   // MPE compatible
    static constexpr int Compatible = 1; // basic MIDI only
    static constexpr int NotSynth = 2;   // effects and MIDI tools
    static constexpr int Unknown = 3;
};

// One plug-in found by a scan: a row of the browser's lists and one line of
// the scan cache.
struct SynthEntry
{
    juce::String name;  // the bundle's file name without ".vst3"
    juce::String path;  // full path of the .vst3 file or bundle folder
    int tier = CompatTier::Unknown;
    juce::String guide; // set-up text; "Effect plugin" for effects
};

// What the program knows about one synth name.
struct SynthCompatInfo
{
    int tier = CompatTier::Unknown;
    juce::String guide;
};

// Keys are lower-case names. juce::String orders by code point, which is the
// order the prefix rules and the quick scan walk in.
using CompatMap = std::map<juce::String, SynthCompatInfo>;
