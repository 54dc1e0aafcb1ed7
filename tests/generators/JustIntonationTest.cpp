/*
 * Checks the intonation helpers: tuningCents looks up a cent offset by interval in one of three
 * tables, intervalAboveRoot and lowestPitchClass reduce pitches to classes, detectKey judges minor
 * from the thirds over a root, and tuningPreviewText lists each note with its offset.
 */
#include <gtest/gtest.h>

#include <vector>

#include "generators/JustIntonation.h"

namespace
{
// Builds notes that differ only in noteNumber, with every other field left at its default.
std::vector<NoteData> notesOf (std::vector<int> pitches)
{
    std::vector<NoteData> notes;
    for (const auto p : pitches)
    {
        NoteData n;
        n.noteNumber = p;
        notes.push_back (n);
    }
    return notes;
}

// Built from UTF-8 bytes so the expected preview lines can append it after each offset.
const juce::String cent (juce::CharPointer_UTF8 ("\xc2\xa2"));
} // namespace

TEST (JustIntonation, CentsByIntervalWrapInEveryOctaveAndUnknownTablesGiveNothing)
{
    struct Case { int interval; int table; double cents; };
    // Intervals wrap into one octave before lookup: 16 and -8 both read as 4, -1 as 11, and 127 as
    // 7. Tables 3 and -1 give 0 for any interval.
    const Case cases[] = {
        { 0, 0, 0.0 },   { 4, 0, -13.7 }, { 6, 0, -10.3 }, { 7, 0, 2.0 },   { 10, 0, 18.2 },
        { 10, 1, -17.6 }, { 3, 1, 15.6 },  { 11, 1, -11.7 },
        { 1, 2, -9.8 },  { 4, 2, 7.8 },   { 6, 2, 11.7 },  { 10, 2, -3.9 },  { 11, 2, 9.8 },
        { 16, 0, -13.7 }, { -8, 0, -13.7 }, { -1, 0, -11.7 }, { -12, 2, 0.0 }, { 127, 2, 2.0 },
        { 4, 3, 0.0 },   { 4, -1, 0.0 },
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (tuningCents (c.interval, c.table), c.cents) << c.interval << " in table " << c.table;

    // The two just tables differ only at the minor seventh.
    for (int i = 0; i < 12; ++i)
    {
        // Index 10 is skipped because the cases above give 18.2 there in table 0 and -17.6 in
        // table 1.
        if (i != 10)
        {
            EXPECT_EQ (tuningTables()[0][(size_t) i], tuningTables()[1][(size_t) i]) << i;
        }
    }
}

TEST (JustIntonation, IntervalsAboveTheRootAlsoFromBelowIt)
{
    struct Case { int pitch; int root; int interval; };
    // The result stays in 0..11 even below the root: -1 over 0 gives 11, -13 over 2 gives 9, and
    // 127 over 7 gives 0.
    const Case cases[] = { { 60, 0, 0 }, { 64, 0, 4 }, { 59, 0, 11 }, { 63, 4, 11 }, { -1, 0, 11 }, { -13, 2, 9 }, { 127, 7, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ (intervalAboveRoot (c.pitch, c.root), c.interval) << c.pitch << " over " << c.root;
}

TEST (JustIntonation, KeyIsMinorWithAMinorThirdAndNoMajorOne)
{
    struct Case { std::vector<int> pitches; int root; bool minor; };
    // A major third in any octave overrides a minor one, and an empty note list reads as not
    // minor.
    const Case cases[] = {
        { { 60, 63, 67 }, 0, true },        // C minor
        { { 60, 64, 67 }, 0, false },       // C major
        { { 60, 63, 64, 67 }, 0, false },   // both thirds count as major
        { { 48, 75 }, 0, true },            // a third two octaves up still counts
        { { 64, 68, 71, 74 }, 4, false },   // E7
        { { 69, 72, 76 }, 9, true },        // A minor
        { { 69, 72, 76 }, 0, false },       // the same notes over C
        { {}, 0, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (detectKey (notesOf (c.pitches), c.root), c.minor) << c.pitches.size() << " notes over " << c.root;

    EXPECT_EQ (lowestPitchClass (notesOf ({ 68, 64, 71, 74 })), 4) << "E is lowest, whatever the chord";
    EXPECT_EQ (lowestPitchClass (notesOf ({ 70, 61 })), 1);
    EXPECT_EQ (lowestPitchClass ({}), 0);
}

TEST (JustIntonation, PreviewNamesEachNoteWithItsOffsetOrNoChange)
{
    struct Case { std::vector<int> pitches; int root; int table; juce::String text; };
    // Notes are listed in the given order as a name plus an octave, with 60 named C5. Table 7
    // matches no table, so every note shows no change.
    const Case cases[] = {
        { { 67, 64, 60 }, 0, 0,
          "G5   +2.0" + cent + "  (sharper)\nE5   -13.7" + cent + "  (flatter)\nC5   no change\n" },
        { { 70 }, 0, 0, "A#5   +18.2" + cent + "  (sharper)\n" },
        { { 70 }, 0, 1, "A#5   -17.6" + cent + "  (flatter)\n" },
        { { 61, 11 }, 0, 2, "C#5   -9.8" + cent + "  (flatter)\nB0   +9.8" + cent + "  (sharper)\n" },
        { { 60, 72 }, 0, 7, "C5   no change\nC6   no change\n" },
        { { 2 }, 2, 0, "D0   no change\n" },
        { {}, 0, 0, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (tuningPreviewText (notesOf (c.pitches), c.root, c.table), c.text);
}
