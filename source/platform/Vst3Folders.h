#pragma once

#include <juce_core/juce_core.h>

// Where VST3 instruments are installed on this platform, the user's own
// folder first.
juce::Array<juce::File> getDefaultVst3Folders();
