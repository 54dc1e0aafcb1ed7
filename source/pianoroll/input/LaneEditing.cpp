/*
 * Shared helpers for the expression lane gestures: pixel-to-curve conversions with optional grid
 * snapping, point lookup after re-sorting, undo grouping for a gesture's many store edits, and a
 * throttled rebuild of a note's expression LFOs. The undo grouping depends on the caller's bool
 * living as long as the gesture does. The throttle keeps its clock in lastLfoRebuildMs of the lane
 * drag state.
 */
#include "pianoroll/input/LaneEditing.h"

#include <algorithm>
#include <cmath>

#include "pianoroll/input/ExpressionLfoRebuild.h"
#include "pianoroll/model/GridSnap.h"

namespace laneEditing
{
namespace
{
constexpr double lfoRefreshIntervalMs = 16.0;
}

bool isInCurveContent (const RollEditContext& context, const LaneGeometry& lane, float y)
{
    const auto& state = context.model.lane;
    return state.expanded && state.isCurveTab() && y >= lane.getTop() + LaneGeometry::headerHeight;
}

double timeInNote (const LaneGeometry& lane, const NoteData& note, float x) noexcept
{
    const auto span = lane.spanOf (note);
    // The negated test also sends a NaN width to 0.
    if (! (span.width > 0.0f))
        return 0.0;
    // E.g. span x0 100, width 200 and x 150 give 0.25; an x left of the note clamps to 0.
    return std::clamp ((double) ((x - span.x0) / span.width), 0.0, 1.0);
}

double snapTimeInNote (const RollEditContext& context, const NoteData& note, double t, bool free) noexcept
{
    // A note without positive length cannot map a beat back to a fraction, so t is kept as given.
    if (free || ! (note.lengthBeats > 0.0))
        return t;
    const auto beat = snapBeatToGrid (note.startBeat + t * note.lengthBeats, context.geometry.getPixelsPerBeat(),
                                      context.model.tools.tripletGrid);
    return std::clamp ((beat - note.startBeat) / note.lengthBeats, 0.0, 1.0);
}

double snapLaneValue (double v, float contentHeight) noexcept
{
    const auto step = LaneGeometry::valueStep (contentHeight);
    // If the step were 0.25, v 0.6 would round to 0.5; the clamp keeps a rounded end inside 0..1.
    return std::clamp (std::round (v / step) * step, 0.0, 1.0);
}

int indexOfPoint (const std::vector<PitchPoint>& points, double t, double v, double tolerance) noexcept
{
    for (size_t i = 0; i < points.size(); ++i)
        if (std::abs (points[i].t - t) <= tolerance && std::abs (points[i].v - v) <= tolerance)
            return (int) i;
    return 0;
}

NoteStore::Transaction openEdit (RollEditContext& context, bool& undoPushed)
{
    // Only the first call of a gesture pushes an undo step; the flag then stays set until the
    // gesture resets it.
    const auto step = undoPushed ? NoteStore::UndoStep::none : NoteStore::UndoStep::push;
    undoPushed = true;
    return NoteStore::Transaction (context.store, step);
}

void refreshLfosWhileDragging (RollEditContext& context, int noteId)
{
    auto& last = context.model.lane.drags.lastLfoRebuildMs;
    const auto now = context.nowMs();
    // Calls within 16 ms of the last rebuild are dropped; the gestures' release calls refreshLfos
    // directly, so the final position is rebuilt anyway.
    if (now - last <= lfoRefreshIntervalMs)
        return;
    last = now;
    refreshLfos (context, noteId);
}

void refreshLfos (RollEditContext& context, int noteId)
{
    // A negative id stands for no note and does nothing.
    if (noteId >= 0)
        rebuildExpressionLfoPoints (context, noteId);
}
} // namespace laneEditing
