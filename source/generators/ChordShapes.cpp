/*
 * Holds the fixed chord vocabulary: the tables for families 0 to 5 are built once into a static
 * vector indexed by family number. Lookups map an out-of-range family or chord index to a valid
 * entry instead of failing, and always return references into that static storage or into the
 * caller's list. The file also names families and inversions, and computes inverted voicings.
 */
#include "generators/ChordShapes.h"

#include <algorithm>

namespace
{
using Table = std::vector<ChordShape>;

// The default case covers singleFamily and any other value.
Table buildTable (int family)
{
    switch (family)
    {
        case intervalsFamily:
            return { { "Power", { 0, 7 } }, { "Octave", { 0, 12 } } };
        case triadsFamily:
            return { { "Major", { 0, 4, 7 } }, { "Minor", { 0, 3, 7 } }, { "Dim", { 0, 3, 6 } },
                     { "Aug", { 0, 4, 8 } }, { "Sus2", { 0, 2, 7 } }, { "Sus4", { 0, 5, 7 } } };
        case seventhsFamily:
            return { { "Dom7", { 0, 4, 7, 10 } }, { "Maj7", { 0, 4, 7, 11 } },
                     { "Min7", { 0, 3, 7, 10 } }, { "m7b5", { 0, 3, 6, 10 } },
                     { "Dim7", { 0, 3, 6, 9 } }, { "MinMaj7", { 0, 3, 7, 11 } },
                     { "Aug7", { 0, 4, 8, 10 } }, { "Maj6", { 0, 4, 7, 9 } },
                     { "Min6", { 0, 3, 7, 9 } } };
        case extendedFamily:
            return { { "Add9", { 0, 4, 7, 14 } }, { "Maj9", { 0, 4, 7, 11, 14 } },
                     { "Min9", { 0, 3, 7, 10, 14 } }, { "Dom9", { 0, 4, 7, 10, 14 } },
                     { "7#9", { 0, 4, 7, 10, 15 } }, { "Add11", { 0, 4, 7, 17 } },
                     { "Maj11", { 0, 4, 7, 11, 14, 17 } }, { "Min11", { 0, 3, 7, 10, 14, 17 } },
                     { "Dom13", { 0, 4, 7, 10, 14, 21 } }, { "Min13", { 0, 3, 7, 10, 14, 21 } } };
        case specialFamily:
            return { { "Quartal", { 0, 5, 10 } }, { "Quintal", { 0, 7, 14 } },
                     { "Cluster", { 0, 2, 4 } }, { "So What", { 0, 5, 10, 15, 19 } } };
        default:
            return { { "Single", { 0 } } };
    }
}

const std::vector<Table>& fixedTables()
{
    // Run once, at first use. The loop pushes families in order from 0, so each family's number is
    // its index in the vector.
    static const std::vector<Table> tables = []
    {
        std::vector<Table> all;
        for (int family = singleFamily; family <= specialFamily; ++family)
            all.push_back (buildTable (family));
        return all;
    }();
    return tables;
}
} // namespace

const std::vector<ChordShape>& fixedChordFamilyShapes (int family)
{
    const auto& tables = fixedTables();
    if (family < singleFamily || family > specialFamily)
        return tables[singleFamily];
    return tables[(size_t) family];
}

const ChordShape& chordShapeAt (const std::vector<ChordShape>& familyShapes, int chordIndex)
{
    // Falls back to the static Single table, so the reference returned stays valid for the whole
    // process.
    if (familyShapes.empty())
        return fixedTables()[singleFamily].front();
    if (chordIndex < 0)
        return familyShapes.front();
    // An index past the end is clamped to the last shape. For a list of 6 and index 9, shape 5 is
    // returned.
    return familyShapes[(size_t) std::min (chordIndex, (int) familyShapes.size() - 1)];
}

juce::String chordFamilyName (int family)
{
    // Indexed by the ChordFamily value.
    static const char* const names[] = { "Single", "Intervals", "Triads", "7ths",
                                         "Extended", "Special", "Custom" };
    if (family < singleFamily || family > customFamily)
        return names[0];
    return names[family];
}

juce::String chordInversionName (int inversion)
{
    static const char* const names[] = { "Root", "1st Inv", "2nd Inv", "3rd Inv" };
    if (inversion < 0 || inversion > 3)
        return names[0];
    return names[inversion];
}

std::vector<int> invertChordIntervals (const std::vector<int>& intervals, int n)
{
    auto result = intervals;
    // Steps are capped at one fewer than the notes. For {0,4,7} and n = 1, the 0 becomes 12 and
    // the sort gives {4,7,12}. For n = 5, only two steps are taken.
    if (result.size() < 2 || n <= 0)
        return result;

    // The first entry is the one raised, so an unordered custom chord lifts
    // its first note, not its lowest, on the first step.
    const int steps = std::min (n, (int) result.size() - 1);
    for (int i = 0; i < steps; ++i)
    {
        result.front() += 12;
        std::sort (result.begin(), result.end());
    }

    // Re-based on the lowest note, so {4,7,12} becomes {0,3,8}, and two steps on the triad give
    // {0,5,9}.
    const int lowest = result.front();
    for (auto& interval : result)
        interval -= lowest;
    return result;
}
