#pragma once

#include <juce_core/juce_core.h>

// The file a save writes for a chosen name: the name itself when it ends in
// `extension` already (in any case), else the name with it added after every
// character typed ("mix v1.2" saves as "mix v1.2.nv"). Every save and every
// writer of a kind of file goes by this one rule, so the name a chooser's
// answer is judged and asked about is the one written.
juce::File withExtensionAdded (const juce::File& chosen, const juce::String& extension);
