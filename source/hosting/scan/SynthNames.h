#pragma once

#include "hosting/scan/SynthEntry.h"

// The one form of a synth's name that lookups, duplicates and the order of
// lists go by: trimmed and lower case, so "Pigments" and "pigments " are one
// synth wherever a name is compared (scans, merges, caches, the browser).
juce::String synthNameKey (const juce::String& name);

// The key of the plug-in at `path` (a file name without its extension).
juce::String synthStemKey (const juce::String& path);

// Sorts by key; entries with the same key keep their order.
void sortSynthsByName (juce::Array<SynthEntry>& entries);
