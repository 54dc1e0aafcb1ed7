#pragma once

#include <juce_core/juce_core.h>

// The name of the host that loaded the plug-in, as the framework's wrapper
// detects it, for the usage report; "Unknown DAW" in the standalone program
// and in hosts it does not know.
juce::String describePluginHost();
