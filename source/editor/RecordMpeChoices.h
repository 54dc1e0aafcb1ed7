#pragma once

#include <juce_core/juce_core.h>

// The choices of the "Record MPE Controller" dialog and what they record.
namespace recordmpe
{
// Combo-box order: 0 "Custom", then the hardware controllers.
juce::StringArray presetNames();
// Combo-box order of the pitch-bend ranges: 12, 24, 48 (the default), 96.
juce::StringArray rangeNames();
// The range's row for a stored bend range; values not offered show the default.
int rangeIndexFor (int bendRange) noexcept;
// The bend range recorded: every hardware preset plays with 48, "Custom"
// with the chosen range (the index clamped to the list).
int bendRangeFor (int presetIndex, int rangeIndex) noexcept;
} // namespace recordmpe
