#include "pianoroll/commands/LoopValuePrompt.h"

#include <cmath>

std::optional<double> parseLoopPromptValue (const juce::String& text)
{
    const auto trimmed = text.trim();
    // Only a plain decimal: the framework's reader would take "2abc" as 2.
    if (trimmed.isEmpty() || ! trimmed.containsOnly ("0123456789.") || trimmed.indexOfChar ('.') != trimmed.lastIndexOfChar ('.'))
        return std::nullopt;
    const auto value = trimmed.getDoubleValue();
    if (! std::isfinite (value) || value < 1.0 || value > 9999.0)
        return std::nullopt;
    return value;
}
