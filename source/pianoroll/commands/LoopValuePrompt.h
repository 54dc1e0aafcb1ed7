#pragma once

#include <optional>

#include <juce_core/juce_core.h>

// The typed value of the Start At Bar and Loop Count prompts: a decimal
// number from 1 to 9999; nothing for anything else (not a number, out of
// range, not finite).
std::optional<double> parseLoopPromptValue (const juce::String& text);
