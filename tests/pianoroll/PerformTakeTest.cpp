#include <gtest/gtest.h>

#include "engine/NoteStore.h"
#include "pianoroll/commands/PerformTake.h"
#include "pianoroll/model/RollGeometry.h"
#include "pianoroll/model/RollModel.h"
#include "pianoroll/RollTestSketch.h"
#include "support/StoreEdit.h"

namespace
{
// A take of n samples from beat 1, 0.02 beat apart, gliding up from 60.
void record (RollModel& model, int n, double lane = 0.3)
{
    model.perform.recording = true;
    model.perform.samples.clear();
    for (int i = 0; i < n; ++i)
        model.perform.samples.push_back ({ 1.0 + 0.02 * i, 60.0 + 0.01 * i, lane });
}

struct Fixture
{
    RollModel model;
    NoteStore store;
    RollGeometry geometry { model.view, 1000, 650 };
};
} // namespace

TEST (PerformTake, PointCountsFollowTheSampleCount)
{
    using namespace rollTestSketch;
    struct Case { int samples; size_t pitchPoints; Lane lane; size_t lanePoints; };
    // With the release's own sample, 200 samples give every third (67)
    // plus the end; 100 give every one plus the end. The lane keeps every
    // n / 32nd sample plus its end point.
    for (const auto& c : { Case { 199, 68, Lane::pressure, 35 }, Case { 99, 101, Lane::slide, 35 }, Case { 3, 5, Lane::pan, 5 } })
    {
        Fixture f;
        f.model.perform.lane = c.lane;
        f.model.perform.laneValue = 0.3;
        record (f.model, c.samples);
        const double playhead = 1.0 + 0.02 * c.samples;
        const auto id = commitPerformTake (f.model, f.store, f.geometry, centreOf (62), playhead, 16.0);

        ASSERT_GE (id, 0) << c.samples;
        const auto notes = f.store.copyNotes();
        ASSERT_EQ (notes.size(), 1u);
        const auto& note = notes.front();
        EXPECT_EQ (note.pitchPoints.size(), c.pitchPoints) << c.samples;
        // The recorded points join the lane a new note starts with.
        NoteStore fresh;
        storeEdit (fresh).createNote (60, 0.0, 1.0);
        const auto plain = fresh.copyNotes().front();
        const auto& lane = laneOf (note, c.lane);
        const auto& start = laneOf (plain, c.lane);
        EXPECT_EQ (lane.size() - start.size(), c.lanePoints) << c.samples;
        EXPECT_DOUBLE_EQ (lane.back().v, 0.3);
        EXPECT_DOUBLE_EQ (note.startBeat, 1.0);
        EXPECT_NEAR (note.lengthBeats, 0.02 * c.samples, 1e-9);
        EXPECT_EQ (note.velocity, 100);
        // The last point is the pointer's pitch at the release.
        EXPECT_DOUBLE_EQ (note.pitchPoints.back().t, 1.0);
        EXPECT_NEAR (note.noteNumber + note.pitchPoints.back().v, 62.0, 1e-4);
        EXPECT_EQ (f.model.selection.selectedNotes, std::set<int> { id });
        EXPECT_EQ (f.model.selection.focusNoteId, id);
        EXPECT_EQ (f.store.getUndoStepCount(), 1u);
        EXPECT_TRUE (f.model.perform.samples.empty());
        EXPECT_FALSE (f.model.perform.recording);
    }
}

TEST (PerformTake, ShortOrSingleTakesPlaceNothing)
{
    using namespace rollTestSketch;
    Fixture f;
    f.model.perform.samples = { { 1.0, 60.0, 0.0 } };
    f.model.perform.recording = true;
    // Released 0.04 beat after its start: too short.
    EXPECT_EQ (commitPerformTake (f.model, f.store, f.geometry, centreOf (60), 1.04, 16.0), -1);
    EXPECT_TRUE (f.store.copyNotes().empty());
    EXPECT_EQ (f.store.getUndoStepCount(), 0u);
    EXPECT_TRUE (f.model.perform.samples.empty());
    EXPECT_FALSE (f.model.perform.recording);
}

TEST (PerformTake, ALoopTurnEndsTheNoteAtTheTimelineEnd)
{
    using namespace rollTestSketch;
    Fixture f;
    record (f.model, 10);
    f.model.perform.samples.front().beat = 12.0;
    // The playhead jumped back to beat 0 before the release.
    const auto id = commitPerformTake (f.model, f.store, f.geometry, centreOf (60), 0.0, 16.0);
    ASSERT_GE (id, 0);
    const auto note = f.store.copyNotes().front();
    EXPECT_DOUBLE_EQ (note.startBeat, 12.0);
    EXPECT_DOUBLE_EQ (note.lengthBeats, 4.0);
}

TEST (PerformTake, TheMeanPitchIsTheNoteAndTheCurveBendsAroundIt)
{
    using namespace rollTestSketch;
    Fixture f;
    f.model.perform.recording = true;
    f.model.perform.samples = { { 0.0, 60.0, 0.0 }, { 0.5, 64.0, 0.0 } };
    // Release a quarter row above the centre of row 64: 64.25.
    commitPerformTake (f.model, f.store, f.geometry, centreOf (64) - rowHeight / 4.0f, 1.0, 16.0);
    const auto note = f.store.copyNotes().front();
    // Mean of 60, 64 and 64.25 is 62.75: note 63.
    EXPECT_EQ (note.noteNumber, 63);
    ASSERT_EQ (note.pitchPoints.size(), 4u);
    EXPECT_DOUBLE_EQ (note.pitchPoints[0].v, -3.0);
    EXPECT_DOUBLE_EQ (note.pitchPoints[1].t, 0.5);
    EXPECT_NEAR (note.pitchPoints[3].v, 1.25, 1e-4);
}
