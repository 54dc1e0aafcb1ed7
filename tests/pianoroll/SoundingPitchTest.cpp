/*
 * Checks which note's pitch curve sets the sounding bend offset at a beat. Among notes that are
 * not ghosted and cover the beat, a curved note beats a plain one, then the later start wins, then
 * the larger id. expectSounding asks every case both through soundingPitchOffsetAt and through
 * soundingPitchOffsetsAt, so the two paths must agree. The last test cross-checks the batch call
 * over many beats in scrambled order.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "pianoroll/view/SoundingPitch.h"

namespace
{
// Every note sits on key 60. A curved note gets a flat two-point curve at offset from t 0 to 1; a
// plain note gets no points, so offset is ignored for it.
NoteData note (int id, double start, double length, double offset, bool curved, bool ghosted = false)
{
    NoteData n;
    n.id = id;
    n.noteNumber = 60;
    n.startBeat = start;
    n.lengthBeats = length;
    n.ghosted = ghosted;
    if (curved)
        n.pitchPoints = { { 0.0, offset }, { 1.0, offset } };
    return n;
}

// Both ways of asking: over the whole list at one beat, and for many beats at once.
void expectSounding (const std::vector<NoteData>& notes, double beat, double expected, const char* what)
{
    EXPECT_DOUBLE_EQ (soundingPitchOffsetAt (notes, beat), expected) << what;
    // Indexes 0 to n-1, so the batch call weighs every note in the list; one beat in gives one
    // entry out.
    std::vector<int> all ((size_t) notes.size());
    std::iota (all.begin(), all.end(), 0);
    std::vector<double> offsets;
    soundingPitchOffsetsAt (notes, all, { beat }, offsets);
    EXPECT_DOUBLE_EQ (offsets.at (0), expected) << what;
}
} // namespace

TEST (SoundingPitch, TheWheelFollowsTheCurvedThenTheLaterThenTheLargerId)
{
    struct Case
    {
        const char* what;
        std::vector<NoteData> notes;
        double beat;
        double expected;
    };
    // A note covers its start up to, but not including, start plus length, so beat 1.0 misses a
    // note from 0 to 1. In the last case note 2 starts later, at 2.0, so it wins over note 1, yet
    // it is too short to bend and the answer is 0, not note 1's 2.
    const Case cases[] = {
        { "nothing sounds", { note (1, 0.0, 1.0, 2.0, true) }, 1.5, 0.0 },
        { "a note's end is not part of it", { note (1, 0.0, 1.0, 2.0, true) }, 1.0, 0.0 },
        { "a curve beats a later plain note", { note (1, 0.0, 4.0, 2.0, true), note (2, 1.0, 4.0, 0.0, false) }, 2.0, 2.0 },
        { "a curve beats an earlier plain note", { note (1, 0.0, 4.0, 0.0, false), note (2, 1.0, 4.0, -1.0, true) }, 2.0, -1.0 },
        { "the later start wins", { note (1, 0.0, 4.0, 2.0, true), note (2, 1.0, 4.0, 3.0, true) }, 2.0, 3.0 },
        { "list order breaks no tie", { note (2, 1.0, 4.0, 3.0, true), note (1, 0.0, 4.0, 2.0, true) }, 2.0, 3.0 },
        { "on one start the larger id wins", { note (7, 1.0, 4.0, 3.0, true), note (9, 1.0, 4.0, -2.0, true) }, 2.0, -2.0 },
        { "a ghost never sounds", { note (1, 0.0, 4.0, 2.0, true), note (2, 1.0, 4.0, 3.0, true, true) }, 2.0, 2.0 },
        { "a winner too short to bend", { note (1, 0.0, 4.0, 2.0, true), note (2, 2.0, 0.00005, 3.0, true) }, 2.0, 0.0 },
    };
    for (const auto& c : cases)
        expectSounding (c.notes, c.beat, c.expected, c.what);
}

TEST (SoundingPitch, AnLfoWithRenderedPointsShapesTheSoundingNote)
{
    // The note runs 4 beats, so beat 1.0 is t 0.25, before the LFO's 0.5 to 1.0, and reads the
    // curve's 1.0. Beat 3.0 is t 0.75 and reads the LFO's rendered -3.0, not -3.0 added to the
    // curve.
    auto n = note (1, 0.0, 4.0, 1.0, true);
    PitchLfo lfo;
    lfo.t0 = 0.5;
    lfo.t1 = 1.0;
    lfo.GP = { { 0.5, -3.0 }, { 1.0, -3.0 } };
    n.pitchLfos.push_back (lfo);
    expectSounding ({ n }, 1.0, 1.0, "before the LFO");
    expectSounding ({ n }, 3.0, -3.0, "inside the LFO");
}

// The one-pass answer for many beats, asked in no particular order, is the
// whole-list answer at each: over notes that start together, end where
// others start, overlap in long stretches, are ghosted, plain or too short.
TEST (SoundingPitch, ManyBeatsAtOnceAgreeWithTheWholeList)
{
    std::vector<NoteData> notes;
    for (int i = 0; i < 40; ++i)
    {
        // Starts fall on half beats from 0 to 11 and are often shared. Every ninth note lasts 9
        // beats, and every thirteenth that is not a ninth lasts 0.00005. Ids 100 - (i*37)%41 are
        // distinct because 41 is prime and i stays below it. Every third note is plain and every
        // eleventh is ghosted.
        const auto start = (double) ((i * 7) % 23) * 0.5;
        const auto length = i % 9 == 0 ? 9.0 : i % 13 == 0 ? 0.00005 : 0.5 + (double) (i % 4) * 0.5;
        notes.push_back (note (100 - (i * 37) % 41, start, length, (double) (i % 5) - 2.0, i % 3 != 0, i % 11 == 0));
    }
    notes.push_back (note (500, 2.0, 1.0, 1.5, true));
    notes.push_back (note (500, 2.0, 1.0, -1.5, true)); // the same lead: the first in the list wins

    std::vector<double> beats;
    for (int k = 0; k < 200; ++k)
        beats.push_back ((double) ((k * 53) % 200) * 0.07);
    beats.push_back (2.0);
    std::vector<int> all ((size_t) notes.size());
    std::iota (all.begin(), all.end(), 0);
    std::vector<double> offsets;
    soundingPitchOffsetsAt (notes, all, beats, offsets);
    ASSERT_EQ (offsets.size(), beats.size());
    int bent = 0;
    for (size_t k = 0; k < beats.size(); ++k)
    {
        EXPECT_DOUBLE_EQ (offsets[k], soundingPitchOffsetAt (notes, beats[k])) << "beat " << beats[k];
        bent += offsets[k] != 0.0 ? 1 : 0;
    }
    // Asking for more than 50 bent results means the two paths cannot agree only on zeros.
    EXPECT_GT (bent, 50);
}
