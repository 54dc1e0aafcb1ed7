#include <gtest/gtest.h>

#include "generators/ChordDetection.h"

namespace
{
struct NameCase
{
    std::set<int> classes;
    const char* expected;
};

NoteData note (int pitch, double start, double length, bool ghosted = false)
{
    NoteData n;
    n.noteNumber = pitch;
    n.startBeat = start;
    n.lengthBeats = length;
    n.ghosted = ghosted;
    return n;
}
} // namespace

TEST (ChordDetection, NamesPitchClassSets)
{
    const NameCase cases[] = {
        { {}, "" },
        { { 0 }, "C" },
        { { 0, 4, 7 }, "Cmaj" },
        { { 9, 0, 4 }, "Amin" },
        { { 0, 4, 7, 9 }, "Amin7" },        // A min7 (12) beats C 6 (11)
        { { 0, 3, 6, 9 }, "Cdim7" },        // every root ties; the lowest stays
        { { 0, 7 }, "C5" },
        { { 0, 1 }, "C C#" },
        { { 10, 2, 5, 8 }, "A#7" },
        { { 2, 5, 9, 0 }, "Dmin7" },
        { { 0, 4, 7, 11, 2 }, "Cmaj9" },
        { { 0, 4, 8 }, "Caug" },            // augmented: C, E and G# tie, C is lowest
        { { 7, 0, 2 }, "Csus2" },           // sus2 of C beats sus4 of G on the lower root
        { { 1, 6 }, "F#5" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (detectChordName (c.classes), juce::String (c.expected));
}

TEST (ChordDetection, ScoresKeysWithTheRootCountDecidingRelatives)
{
    std::array<int, 12> histogram {};
    histogram[0] = 2;
    histogram[4] = 1;
    histogram[7] = 1;
    const auto keys = scoreKeys (histogram);
    ASSERT_EQ (keys.size(), 3u);
    EXPECT_EQ (keys[0].name, "C maj");
    EXPECT_EQ (keys[1].name, "G maj");
    EXPECT_EQ (keys[2].name, "E min");
    EXPECT_FLOAT_EQ (keys[0].score, 100.0f);
    EXPECT_TRUE (scoreKeys ({}).empty());
}

TEST (ChordDetection, DescribesTheChordAtThePlayheadAndTheKeysSoFar)
{
    const std::vector<NoteData> notes { note (60, 0, 4), note (64, 0, 4), note (67, 0, 4), note (72, 0, 4) };
    EXPECT_EQ (describeChordAndKey (notes, 1.0),
               "Chord: Cmaj  |  Key: C maj 100%  G maj 100%  E min 100%");

    // After the notes ended the keys still count them; before any began
    // there is nothing to say.
    EXPECT_EQ (describeChordAndKey (notes, 8.0), "Key: C maj 100%  G maj 100%  E min 100%");
    EXPECT_EQ (describeChordAndKey (notes, 0.0), "Chord: Cmaj");
    EXPECT_EQ (describeChordAndKey ({}, 1.0), "");
}

TEST (ChordDetection, GhostsNeverCountAndBentNotesCountWhereTheySound)
{
    auto bent = note (60, 0, 4);
    bent.pitchPoints = { { 0.0, 2.0 }, { 1.0, 2.0 } };   // D for its whole length
    EXPECT_EQ (soundingPitchClasses ({ bent }, 1.0), std::set<int> { 2 });
    EXPECT_EQ (soundingPitchClasses ({ note (64, 0, 4, true) }, 1.0), std::set<int> {});

    // The histogram counts a bent note once per reached point.
    const auto histogram = pitchClassHistogram ({ bent, note (67, 0, 4, true) }, 1.0);
    EXPECT_EQ (histogram[2], 1);
    EXPECT_EQ (histogram[7], 0);
    EXPECT_EQ (pitchClassHistogram ({ bent }, 4.0)[2], 2);
}
