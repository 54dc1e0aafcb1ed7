#include <gtest/gtest.h>

#include <numeric>

#include "pianoroll/view/SoundingPitch.h"

namespace
{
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

// Both ways of asking: over the whole list, and over candidates sorted by lead.
void expectSounding (const std::vector<NoteData>& notes, double beat, double expected, const char* what)
{
    EXPECT_DOUBLE_EQ (soundingPitchOffsetAt (notes, beat), expected) << what;
    std::vector<int> byLead ((size_t) notes.size());
    std::iota (byLead.begin(), byLead.end(), 0);
    sortByWheelLead (notes, byLead);
    EXPECT_DOUBLE_EQ (soundingPitchOffsetAt (notes, byLead, beat), expected) << what;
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
    auto n = note (1, 0.0, 4.0, 1.0, true);
    PitchLfo lfo;
    lfo.t0 = 0.5;
    lfo.t1 = 1.0;
    lfo.GP = { { 0.5, -3.0 }, { 1.0, -3.0 } };
    n.pitchLfos.push_back (lfo);
    expectSounding ({ n }, 1.0, 1.0, "before the LFO");
    expectSounding ({ n }, 3.0, -3.0, "inside the LFO");
}
