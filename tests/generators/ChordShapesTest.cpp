/*
 * Tests the chord shape helpers. invertChordIntervals rebases a list of semitone intervals on a
 * new lowest note, fixedChordFamilyShapes returns one fixed list of named shapes per family,
 * chordShapeAt reads a shape with its index clamped, and chordFamilyName and chordInversionName
 * turn indexes into labels. Family and name indexes out of range fall back to the first entry, and
 * an empty family falls back to the single note.
 */
#include <gtest/gtest.h>

#include "generators/ChordShapes.h"

namespace
{
// intervals are semitones above the first note and n is the number of inversions.
struct InversionCase
{
    const char* name;
    std::vector<int> intervals;
    int n;
    std::vector<int> expected;
};

void PrintTo (const InversionCase& c, std::ostream* os) { *os << c.name; }

class ChordInversions : public testing::TestWithParam<InversionCase> {};
} // namespace

TEST_P (ChordInversions, RebaseOnTheNewLowestNote)
{
    const auto& c = GetParam();
    const auto before = c.intervals;
    // c.intervals is compared again afterwards, so the inversion must leave its input as it was
    // and return a new list.
    EXPECT_EQ (invertChordIntervals (c.intervals, c.n), c.expected);
    EXPECT_EQ (c.intervals, before);
}

// The expected rows match raising the first entry by 12, sorting, and subtracting the new lowest:
// 0, 4, 7 becomes 4, 7, 12, then 0, 3, 8. Counts past the last inversion stop there, so 5 on a
// triad gives the second inversion and 7 on a seventh chord gives the third.
INSTANTIATE_TEST_SUITE_P (ChordShapes, ChordInversions, testing::Values (
    InversionCase { "MajorFirst", { 0, 4, 7 }, 1, { 0, 3, 8 } },
    InversionCase { "MajorSecond", { 0, 4, 7 }, 2, { 0, 5, 9 } },
    InversionCase { "MajorBeyondLast", { 0, 4, 7 }, 5, { 0, 5, 9 } },
    InversionCase { "SingleNote", { 0 }, 3, { 0 } },
    InversionCase { "Empty", {}, 1, {} },
    InversionCase { "PowerFirst", { 0, 7 }, 1, { 0, 5 } },
    InversionCase { "Dom7Third", { 0, 4, 7, 10 }, 3, { 0, 2, 6, 9 } },
    InversionCase { "Dom7Seventh", { 0, 4, 7, 10 }, 7, { 0, 2, 6, 9 } },
    // No inversion leaves even an unbased list alone.
    InversionCase { "ZeroKeepsOffset", { 2, 5, 9 }, 0, { 2, 5, 9 } },
    InversionCase { "NegativeKeepsOffset", { 2, 5, 9 }, -1, { 2, 5, 9 } },
    // The first entry is raised, not the lowest: 7 becomes 19.
    InversionCase { "UnorderedRaisesFirstEntry", { 7, 0, 4 }, 1, { 0, 4, 19 } },
    InversionCase { "UnorderedTwice", { 7, 0, 4 }, 2, { 0, 8, 15 } }));

// Each family's names are listed in table order; every shape must start at 0 and rise.
TEST (ChordShapes, FixedFamilies)
{
    const std::pair<int, std::vector<const char*>> families[] = {
        { singleFamily, { "Single" } },
        { intervalsFamily, { "Power", "Octave" } },
        { triadsFamily, { "Major", "Minor", "Dim", "Aug", "Sus2", "Sus4" } },
        { seventhsFamily, { "Dom7", "Maj7", "Min7", "m7b5", "Dim7", "MinMaj7", "Aug7", "Maj6", "Min6" } },
        { extendedFamily, { "Add9", "Maj9", "Min9", "Dom9", "7#9", "Add11", "Maj11", "Min11", "Dom13", "Min13" } },
        { specialFamily, { "Quartal", "Quintal", "Cluster", "So What" } },
    };

    for (const auto& [family, names] : families)
    {
        const auto& shapes = fixedChordFamilyShapes (family);
        ASSERT_EQ (shapes.size(), names.size()) << family;
        for (size_t i = 0; i < names.size(); ++i)
        {
            EXPECT_EQ (shapes[i].name, names[i]);
            ASSERT_FALSE (shapes[i].intervals.empty());
            EXPECT_EQ (shapes[i].intervals.front(), 0);
            EXPECT_TRUE (std::is_sorted (shapes[i].intervals.begin(), shapes[i].intervals.end()));
        }
    }

    // These pin m7b5, Dom13 and So What by their index in the name lists above.
    EXPECT_EQ (fixedChordFamilyShapes (seventhsFamily)[3].intervals, (std::vector<int> { 0, 3, 6, 10 }));
    EXPECT_EQ (fixedChordFamilyShapes (extendedFamily)[8].intervals, (std::vector<int> { 0, 4, 7, 10, 14, 21 }));
    EXPECT_EQ (fixedChordFamilyShapes (specialFamily)[3].intervals, (std::vector<int> { 0, 5, 10, 15, 19 }));

    // The tables are built once: every call hands out the same list.
    EXPECT_EQ (&fixedChordFamilyShapes (triadsFamily), &fixedChordFamilyShapes (triadsFamily));
    // Indexes outside 0 to 5, including 6, which chordFamilyName labels Custom, return the fixed
    // list that starts with Single.
    for (int other : { -1, 6, 7, 100 })
        EXPECT_EQ (fixedChordFamilyShapes (other)[0].name, "Single") << other;
}

// Negative indexes clamp to the first shape and large ones to the last, so an index left over from
// a longer family still reads a shape.
TEST (ChordShapes, CurrentShapeClampsAStaleIndexOnRead)
{
    const auto& triads = fixedChordFamilyShapes (triadsFamily);
    EXPECT_EQ (chordShapeAt (triads, 1).name, "Minor");
    EXPECT_EQ (chordShapeAt (triads, -3).name, "Major");
    EXPECT_EQ (chordShapeAt (triads, 40).name, "Sus4");

    // An empty custom family falls back to the single note.
    const std::vector<ChordShape> noCustomChords;
    EXPECT_EQ (chordShapeAt (noCustomChords, 0).name, "Single");
    EXPECT_EQ (chordShapeAt (noCustomChords, 0).intervals, std::vector<int> { 0 });
}

// Seven family labels for 0 to 6 and four inversion labels for 0 to 3; any index outside falls
// back to the first label.
TEST (ChordShapes, Names)
{
    const char* families[] = { "Single", "Intervals", "Triads", "7ths", "Extended", "Special", "Custom" };
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ (chordFamilyName (i), families[i]);
    EXPECT_EQ (chordFamilyName (-1), "Single");
    EXPECT_EQ (chordFamilyName (7), "Single");

    const char* inversions[] = { "Root", "1st Inv", "2nd Inv", "3rd Inv" };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (chordInversionName (i), inversions[i]);
    EXPECT_EQ (chordInversionName (-1), "Root");
    EXPECT_EQ (chordInversionName (4), "Root");
}
