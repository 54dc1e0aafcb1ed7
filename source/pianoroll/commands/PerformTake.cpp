/*
 * Turns a Perform-tool recording into a note. commitPerformTake closes the sample list with a
 * sample at the playhead, handles a loop wrap and rejects too short a take. addPerformTakeNote
 * then writes the note, its thinned pitch curve and its lane points in one transaction. Afterwards
 * the new note becomes the only selected note and the focus.
 */
#include "pianoroll/commands/PerformTake.h"

#include <algorithm>
#include <cmath>

#include "engine/NoteStore.h"
#include "pianoroll/model/RollGeometry.h"
#include "pianoroll/model/RollModel.h"

namespace
{
// Fractional pitch under y: the row's pitch plus how far y lies above that row's centre, measured
// in rows. The centre gives the whole pitch, and half a row above it adds 0.5.
double pitchAtPointer (const RollGeometry& geometry, float y)
{
    const auto row = geometry.yToPitch (y);
    const auto h = (double) geometry.getRowHeight();
    const auto centre = (double) RollView::headerHeight + (127.0 - row - geometry.getView().scrollY) * h + h * 0.5;
    return row + (centre - y) / h;
}

} // namespace

int addPerformTakeNote (NoteStore& store, const std::vector<PerformSample>& samples, double start, double span,
                        std::optional<Lane> lane)
{
    const auto n = (int) samples.size();
    double sum = 0.0;
    for (const auto& s : samples)
        sum += s.pitch;
    // This divides by n and reads samples.back(), so it relies on the two-sample minimum that
    // commitPerformTake checks.
    const auto mean = std::clamp ((int) std::lround (sum / n), 0, 127);

    NoteStore::Transaction edit (store);
    const auto id = edit.createNote (mean, start, span);
    if (id < 0)
        return -1;
    edit.setVelocity (id, 100);
    // Any curve the new note starts with is cleared, so only the recorded samples form it, as
    // offsets from the mean note number.
    edit.setPitchPoints (id, {});

    const auto timeOf = [start, span] (const PerformSample& s) { return std::clamp ((s.beat - start) / span, 0.0, 1.0); };
    // The step thins the curve: 128 samples give 128 / 64 = 2, so every second sample is used, 64
    // points. Below 64 samples the step is 1.
    const int pitchStep = std::max (1, n / std::min (n, 64));
    for (int i = 0; i < n; i += pitchStep)
        edit.addPitchPoint (id, timeOf (samples[(size_t) i]), samples[(size_t) i].pitch - mean);
    // The last sample is always added at t 1 whatever the step skipped, so the curve reaches the
    // note's end.
    edit.addPitchPoint (id, 1.0, samples.back().pitch - mean);

    if (lane.has_value())
    {
        // Same thinning for the lane, at 32 points, with values held to 0..1.
        const int laneStep = std::max (1, n / std::min (n, 32));
        for (int i = 0; i < n; i += laneStep)
            edit.addLanePoint (*lane, id, timeOf (samples[(size_t) i]), std::clamp (samples[(size_t) i].value, 0.0, 1.0));
        edit.addLanePoint (*lane, id, 1.0, std::clamp (samples.back().value, 0.0, 1.0));
    }
    return id;
}

int commitPerformTake (RollModel& model, NoteStore& store, const RollGeometry& geometry, float pointerY,
                       double playheadBeat, double timelineEndBeat)
{
    auto& perform = model.perform;
    perform.samples.push_back ({ playheadBeat, pitchAtPointer (geometry, pointerY), perform.laneValue });
    perform.recording = false;

    // Moved out and then cleared, so the samples are empty on every return path below.
    auto samples = std::move (perform.samples);
    perform.samples.clear();
    if (samples.size() < 2)
        return -1;

    const auto start = samples.front().beat;
    auto end = playheadBeat;
    // The playhead jumped back more than half a beat, as in a loop turn. The last sample moves to
    // the timeline's end: a start of 30, a playhead of 2 and an end of 32 give a 2-beat span.
    if (start - 0.5 > end && timelineEndBeat > start)
    {
        samples.back().beat = timelineEndBeat;
        end = timelineEndBeat;
    }
    const auto span = end - start;
    // Written negated so that a NaN span is rejected as well.
    if (! (span > 0.05))
        return -1;

    const auto id = addPerformTakeNote (store, samples, start, span, perform.lane);
    if (id < 0)
        return -1;

    model.selection.selectedNotes = { id };
    model.selection.focusNoteId = id;
    return id;
}
