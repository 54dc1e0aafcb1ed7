/*
 * Maps pitches to pitch classes above a root, looks up each class's cent offset in one of three
 * fixed tables, and turns those offsets into a readable preview. intervalAboveRoot is the shared
 * step: the tables, the key test and the preview all index by its 0 .. 11 result, so a note is
 * always measured against the chosen root and never by its absolute pitch.
 */
#include "generators/JustIntonation.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace
{
const char* const pitchClassNames[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

juce::String noteName (int noteNumber)
{
    // The octave is noteNumber / 12, so note 60 reads "C5", as in the header's examples.
    return juce::String (pitchClassNames[intervalAboveRoot (noteNumber, 0)]) + juce::String (noteNumber / 12);
}

juce::String previewLine (int noteNumber, double cents)
{
    const auto name = noteName (noteNumber);
    // Offsets under a hundredth of a cent read as unchanged. Otherwise the text is rounded to one
    // decimal. Only positive values get an explicit "+", because negatives already print their
    // minus.
    if (std::abs (cents) < 0.01)
        return name + "   no change\n";
    return name + "   " + (cents > 0.0 ? "+" : "") + juce::String (cents, 1)
           + juce::String (juce::CharPointer_UTF8 ("\xc2\xa2")) + "  (" + (cents > 0.0 ? "sharper" : "flatter") + ")\n";
}
} // namespace

const TuningTable& tuningTables() noexcept
{
    static const TuningTable tables {{
        {{ 0.0, 11.7, 3.9, 15.6, -13.7, -2.0, -10.3, 2.0, 13.7, -15.6, 18.2, -11.7 }},
        {{ 0.0, 11.7, 3.9, 15.6, -13.7, -2.0, -10.3, 2.0, 13.7, -15.6, -17.6, -11.7 }},
        {{ 0.0, -9.8, 3.9, -5.9, 7.8, -2.0, 11.7, 2.0, -7.8, 5.9, -3.9, 9.8 }},
    }};
    return tables;
}

int intervalAboveRoot (int pitch, int root) noexcept
{
    // Adding 12 before the second modulo keeps the result in 0 .. 11 below the root: pitch -1,
    // root 0 gives -1 % 12 = -1, then 11.
    return ((pitch - root) % 12 + 12) % 12;
}

double tuningCents (int interval, int table) noexcept
{
    if (table < 0 || table > 2)
        return 0.0;
    // The interval wraps first, so 14 reads the same entry as 2.
    return tuningTables()[(size_t) table][(size_t) intervalAboveRoot (interval, 0)];
}

bool detectKey (const std::vector<NoteData>& notes, int root)
{
    std::set<int> intervals;
    for (const auto& n : notes)
        intervals.insert (intervalAboveRoot (n.noteNumber, root));
    // No notes means no minor third, so an empty list reads as major.
    return intervals.count (3) > 0 && intervals.count (4) == 0;
}

int lowestPitchClass (const std::vector<NoteData>& notes)
{
    if (notes.empty())
        return 0;
    const auto lowest = std::min_element (notes.begin(), notes.end(), [] (const NoteData& a, const NoteData& b)
                                          { return a.noteNumber < b.noteNumber; });
    // When several notes share the lowest pitch, min_element takes the first of them.
    return intervalAboveRoot (lowest->noteNumber, 0);
}

juce::String tuningPreviewText (const std::vector<NoteData>& notes, int root, int table)
{
    juce::String text;
    for (const auto& n : notes)
        text << previewLine (n.noteNumber, tuningCents (intervalAboveRoot (n.noteNumber, root), table));
    return text;
}
