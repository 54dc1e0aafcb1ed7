/*
 * Tests arpeggiateNotes, which turns held notes into a run of short steps. A table of pattern
 * cases checks which pitch each step picks, and single tests check step timing, gate length,
 * dropped last steps, seeded random choice and that the source stays as given. Every call passes
 * its arguments in one order: source, step, rhythm, gate, pattern and seed. Sources are built with
 * held, and numbersOf cuts a result down to its pitches so that the pattern cases compare only the
 * order of the notes.
 */
#include <gtest/gtest.h>

#include <random>

#include "generators/Arpeggiator.h"

namespace
{
// Fields other than these four keep NoteData's defaults.
NoteData held (int number, double start, double length, int velocity = 100)
{
    NoteData n;
    n.noteNumber = number;
    n.startBeat = start;
    n.lengthBeats = length;
    n.velocity = velocity;
    return n;
}

std::vector<NoteData> cMajor (double length = 1.0)
{
    // Deliberately out of pitch order: the arpeggio sorts.
    return { held (67, 0, length), held (60, 0, length), held (64, 0, length) };
}

// Keeps only the pitches, so the pattern cases ignore timing and compare the order of notes alone.
std::vector<int> numbersOf (const std::vector<NoteData>& notes)
{
    std::vector<int> numbers;
    for (const auto& n : notes)
        numbers.push_back (n.noteNumber);
    return numbers;
}

// One row of the pattern table: name labels the test through PrintTo, and expected lists the pitch
// of each generated step in order.
struct PatternCase
{
    const char* name;
    std::vector<NoteData> source;
    double step;
    int rhythm;
    int pattern;
    std::vector<int> expected;
};

// googletest calls this to print a parameter, so a failing row shows its name instead of raw
// bytes.
void PrintTo (const PatternCase& c, std::ostream* os) { *os << c.name; }

class ArpPatterns : public testing::TestWithParam<PatternCase> {};
} // namespace

// Every row uses gate 0.8 and seed 1; no row uses arpRandom, so the seed does not change these
// results.
TEST_P (ArpPatterns, PickTheSoundingNotesInOrder)
{
    const auto& c = GetParam();
    EXPECT_EQ (numbersOf (arpeggiateNotes (c.source, c.step, c.rhythm, 0.8, c.pattern, 1)), c.expected);
}

// With cMajor of one beat and a 0.25 step, four steps fit: Up sorts to 60, 64, 67 and wraps to 60.
// UpDown turns at the ends without repeating them. Triplet steps of 0.5 become 1/3 beat, so one
// beat holds three, and dotted steps become 0.75, so three beats hold four. In the gap case, steps
// at 1 and 1.5 find nothing sounding.
INSTANTIATE_TEST_SUITE_P (Arpeggiator, ArpPatterns, testing::Values (
    PatternCase { "Up", cMajor(), 0.25, arpPlain, arpUp, { 60, 64, 67, 60 } },
    PatternCase { "Down", cMajor(), 0.25, arpPlain, arpDown, { 67, 64, 60, 67 } },
    PatternCase { "UpDown", cMajor (2.0), 0.25, arpPlain, arpUpDown, { 60, 64, 67, 64, 60, 64, 67, 64 } },
    PatternCase { "UpDownOfTwoAlternates", { held (60, 0, 1), held (72, 0, 1) }, 0.25, arpPlain, arpUpDown, { 60, 72, 60, 72 } },
    PatternCase { "UpDownOfOneRepeats", { held (60, 0, 1) }, 0.25, arpPlain, arpUpDown, { 60, 60, 60, 60 } },
    PatternCase { "UnknownPatternTakesLowest", cMajor(), 0.25, arpPlain, 9, { 60, 60, 60, 60 } },
    // Two notes sound for two steps, then a third joins: the counter runs on,
    // so the third step takes index 2 of 3.
    PatternCase { "CounterRunsOnWhenAChordGrows", { held (60, 0, 1), held (64, 0, 1), held (67, 0.5, 0.5) },
                  0.25, arpPlain, arpUp, { 60, 64, 67, 60 } },
    // Nothing sounds from 1 to 2: no notes there, and the pattern waits.
    PatternCase { "GapDoesNotMoveThePattern", { held (60, 0, 1), held (64, 0, 1), held (60, 2, 1), held (64, 2, 1) },
                  0.5, arpPlain, arpUp, { 60, 64, 60, 64 } },
    PatternCase { "DottedSteps", { held (60, 0, 3), held (64, 0, 3) }, 0.5, arpDotted, arpUp, { 60, 64, 60, 64 } },
    PatternCase { "TripletSteps", { held (60, 0, 1), held (64, 0, 1) }, 0.5, arpTriplet, arpUp, { 60, 64, 60 } },
    PatternCase { "UnknownRhythmIsPlain", { held (60, 0, 1) }, 0.5, 7, arpUp, { 60, 60 } },
    PatternCase { "EmptySource", {}, 0.25, arpPlain, arpUp, {} },
    PatternCase { "ZeroStep", cMajor(), 0.0, arpPlain, arpUp, {} },
    PatternCase { "NegativeStep", cMajor(), -0.25, arpPlain, arpUp, {} }));

// Four steps fit in one beat; each starts on the 0.25 grid and lasts step times gate, 0.25 × 0.8 =
// 0.2, with the held pitch and velocity.
TEST (Arpeggiator, OneNoteBecomesGatedSteps)
{
    const auto notes = arpeggiateNotes ({ held (62, 0, 1, 87) }, 0.25, arpPlain, 0.8, arpUp, 0);
    ASSERT_EQ (notes.size(), 4u);
    for (size_t i = 0; i < notes.size(); ++i)
    {
        EXPECT_DOUBLE_EQ (notes[i].startBeat, 0.25 * i);
        EXPECT_DOUBLE_EQ (notes[i].lengthBeats, 0.2);
        EXPECT_EQ (notes[i].noteNumber, 62);
        EXPECT_EQ (notes[i].velocity, 87);
        EXPECT_EQ (notes[i].id, 0);
        EXPECT_EQ (notes[i].releaseVelocity, 64);
        EXPECT_TRUE (notes[i].pitchPoints.empty());
    }
}

TEST (Arpeggiator, StepLengthsFollowRhythmAndGate)
{
    const std::vector<NoteData> one { held (60, 0, 1) };

    // Triplet steps are two thirds of the step, 0.5 × 2/3 ≈ 0.333, so the second starts there;
    // with gate 1.0 the length equals the step.
    const auto triplets = arpeggiateNotes (one, 0.5, arpTriplet, 1.0, arpUp, 0);
    ASSERT_EQ (triplets.size(), 3u);
    EXPECT_DOUBLE_EQ (triplets[1].startBeat, 0.5 * 0.6666666666666666);
    EXPECT_DOUBLE_EQ (triplets[1].lengthBeats, 0.5 * 0.6666666666666666);

    // Dotted steps are 0.75 long: the second starts at 0.75 and would run to 1.5, but the span
    // ends at 1.0.
    const auto dotted = arpeggiateNotes (one, 0.5, arpDotted, 1.0, arpUp, 0);
    ASSERT_EQ (dotted.size(), 2u);
    EXPECT_DOUBLE_EQ (dotted[1].startBeat, 0.75);
    EXPECT_DOUBLE_EQ (dotted[1].lengthBeats, 0.25);  // cut at the span's end

    // A tiny gate still gives 0.01-beat notes.
    const auto tiny = arpeggiateNotes (one, 0.25, arpPlain, 0.001, arpUp, 0);
    ASSERT_EQ (tiny.size(), 4u);
    // 0.25 × 0.001 = 0.00025 is raised to the 0.01 floor.
    EXPECT_DOUBLE_EQ (tiny[0].lengthBeats, 0.01);
}

TEST (Arpeggiator, StepsTooCloseToTheEndAreDropped)
{
    // The last step is cut to end with the span; a step with under 0.01 beat
    // left yields nothing.
    const auto notes = arpeggiateNotes ({ held (60, 0, 1.0) }, 0.3, arpPlain, 1.0, arpUp, 0);
    // Steps fall at 0, 0.3, 0.6 and 0.9; the last has 0.1 beat left and keeps that length.
    ASSERT_EQ (notes.size(), 4u);
    EXPECT_NEAR (notes.back().lengthBeats, 0.1, 1e-12);

    // Steps at 0, 0.5 and 1.0 fit in 1.0055 beats; the third has 0.0055 left, under 0.01, so two
    // notes remain.
    const auto cut = arpeggiateNotes ({ held (60, 0, 1.0055) }, 0.5, arpPlain, 1.0, arpUp, 0);
    ASSERT_EQ (cut.size(), 2u);
}

// Sixteen steps of 0.25 fill four beats. At 0 and 0.25 only 60 sounds, so nothing is drawn there;
// from 0.5 on each step takes the next std::mt19937 output modulo 3 as an index into the sorted
// pitches.
TEST (Arpeggiator, RandomDrawsFromASeededMersenneTwisterOnlyWhenThereIsAChoice)
{
    // One note alone for the first two steps (no draws), then three.
    const std::vector<NoteData> source { held (60, 0, 4), held (64, 0.5, 3.5), held (67, 0.5, 3.5) };
    const auto notes = arpeggiateNotes (source, 0.25, arpPlain, 0.5, arpRandom, 12345);
    ASSERT_EQ (notes.size(), 16u);

    std::mt19937 reference (12345u);
    const int pitches[3] = { 60, 64, 67 };
    EXPECT_EQ (notes[0].noteNumber, 60);
    EXPECT_EQ (notes[1].noteNumber, 60);
    for (size_t i = 2; i < notes.size(); ++i)
        EXPECT_EQ (notes[i].noteNumber, pitches[reference() % 3u]) << i;

    // The same seed repeats the sequence and another seed changes it.
    EXPECT_EQ (numbersOf (arpeggiateNotes (source, 0.25, arpPlain, 0.5, arpRandom, 12345)), numbersOf (notes));
    EXPECT_NE (numbersOf (arpeggiateNotes (source, 0.25, arpPlain, 0.5, arpRandom, 54321)), numbersOf (notes));
}

// The arpeggio sorts by pitch, and this checks that the sort leaves the caller's out-of-order list
// as it was.
TEST (Arpeggiator, SourceIsLeftUnchanged)
{
    const auto source = cMajor();
    const auto copy = source;
    arpeggiateNotes (source, 0.25, arpPlain, 0.8, arpDown, 0);
    EXPECT_EQ (numbersOf (source), numbersOf (copy));
}
