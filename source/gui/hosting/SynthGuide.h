#pragma once

#include <juce_core/juce_core.h>

#include "hosting/scan/SynthEntry.h"

// What the strip shows for a loaded synth: the guide of its scanned entry
// (by exact name, else by the longest entry name inside the plug-in's name)
// or a text saying nothing is known, and a badge read from the guide's words.
juce::String pickSynthGuide (const juce::Array<SynthEntry>& entries, const juce::String& pluginName);

// A CompatTier value from the guide's words, not from the entry's tier.
int badgeTypeForGuide (const juce::String& guide);
