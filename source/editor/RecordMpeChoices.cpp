/*
 * Maps the Record MPE dialog's rows to pitch-bend ranges and back; the range list and its default
 * index follow the order of rangeNames.
 */
#include "editor/RecordMpeChoices.h"

#include <array>

namespace recordmpe
{
namespace
{
constexpr std::array<int, 4> ranges { 12, 24, 48, 96 };
constexpr int defaultRangeIndex = 2;
constexpr int hardwareBendRange = 48;
} // namespace

juce::StringArray presetNames()
{
    return { "Custom", "ROLI Seaboard", "Expressive E Osmose", "Ableton Push 3" };
}

juce::StringArray rangeNames()
{
    return { "12 semitones", "24 semitones", "48 semitones (default)", "96 semitones" };
}

int rangeIndexFor (int bendRange) noexcept
{
    switch (bendRange)
    {
        case 12: return 0;
        case 24: return 1;
        case 96: return 3;
        // 48 has no case of its own: it and every unlisted value land on the default row, which is
        // 48.
        default: return defaultRangeIndex;
    }
}

int bendRangeFor (int presetIndex, int rangeIndex) noexcept
{
    if (presetIndex >= 1 && presetIndex <= 3)
        return hardwareBendRange;
    return ranges[(size_t) juce::jlimit (0, (int) ranges.size() - 1, rangeIndex)];
}
} // namespace recordmpe
