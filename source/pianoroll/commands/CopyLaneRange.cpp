/*
 * Copies the part of a note's expression lane between the range's edges into the lane clipboard.
 * Times are rescaled to 0..1 and the values at both edges are sampled, so the copied shape starts
 * and ends exactly at the range.
 */
#include "pianoroll/commands/CopyLaneRange.h"

#include <algorithm>

#include "pianoroll/RollEditContext.h"
#include "pianoroll/commands/LaneClipboard.h"

namespace
{
const NoteData* findIn (const std::vector<NoteData>& notes, int id)
{
    for (const auto& note : notes)
        if (note.id == id)
            return &note;
    return nullptr;
}

PitchPoint flatPoint (double t, double v)
{
    PitchPoint p;
    p.t = t;
    p.v = v;
    return p;
}
} // namespace

bool copyLaneRange (RollEditContext& context)
{
    const auto& range = context.model.laneSelection.range;
    const auto& lane = context.model.lane;
    const auto kind = lane.expressionLane.lane;
    if (! range.active || range.noteId < 0 || ! kind.has_value() || ! lane.expanded)
        return false;

    const auto* note = findIn (context.notes, range.noteId);
    // The edges are ordered, so a range dragged right to left copies the same.
    const auto a = std::min (range.t0, range.t1);
    const auto b = std::max (range.t0, range.t1);
    const auto* points = note != nullptr ? &laneOf (*note, *kind) : nullptr;
    if (points == nullptr || ! (a < b) || points->empty())
        return true;

    auto& clipboard = context.model.clipboards;
    clipboard.lane.clear();
    clipboard.laneKind = *kind;
    clipboard.laneSpan = b - a;
    // E.g. for a range from 2 to 4 a point at 3 is stored at 0.5, and laneSpan 2 keeps the length.
    clipboard.lane.push_back (flatPoint (0.0, laneValueAt (*points, a)));
    // Points exactly on an edge are skipped; the edge values stand for them.
    for (auto p : *points)
        if (a < p.t && p.t < b)
        {
            p.t = (p.t - a) / (b - a);
            clipboard.lane.push_back (p);
        }
    clipboard.lane.push_back (flatPoint (1.0, laneValueAt (*points, b)));
    return true;
}
