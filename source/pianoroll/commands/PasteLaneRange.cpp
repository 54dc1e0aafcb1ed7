/*
 * Pastes the lane clipboard into the focus note's open expression lane. pasteLaneRange checks that
 * a lane paste applies, targetWindow picks a window [f, g] in the note's 0..1 time, and pastedLane
 * rebuilds the lane. It drops the note's points inside the window and fits the clip into it. The
 * rebuilt lane then replaces the old one in one transaction.
 */
#include "pianoroll/commands/PasteLaneRange.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "engine/NoteStore.h"
#include "pianoroll/RollEditContext.h"
#include "pianoroll/commands/LaneClipboard.h"

namespace
{
// An active range on this note wins, ordered since t0 may exceed t1. Otherwise the window starts
// at the lane cursor or at the play start mapped into the note, and runs over the copied span, cut
// off at 1.
std::pair<double, double> targetWindow (const RollModel& model, const NoteData& note)
{
    const auto& selection = model.laneSelection;
    if (selection.range.active && selection.range.noteId == note.id)
        return { std::min (selection.range.t0, selection.range.t1), std::max (selection.range.t0, selection.range.t1) };

    // Example: a note at beat 4 of length 2 with play start 5 gives f = 0.5; with a span of 0.3
    // the window is 0.5..0.8. A note of zero length starts at 0.
    double f = 0.0;
    if (selection.cursor.set && selection.cursor.noteId == note.id)
        f = selection.cursor.t;
    else if (note.lengthBeats > 0.0)
        f = std::clamp ((model.playback.playStartBeat - note.startBeat) / note.lengthBeats, 0.0, 1.0);

    const auto span = model.clipboards.laneSpan > 0.01 ? model.clipboards.laneSpan : 0.2;
    return { f, std::min (1.0, f + span) };
}

std::vector<PitchPoint> pastedLane (const std::vector<PitchPoint>& existing, const std::vector<PitchPoint>& clip,
                                    double f, double g)
{
    std::vector<PitchPoint> lane;
    for (const auto& p : existing)
        if (p.t < f || p.t > g)
            lane.push_back (p);

    // Only the points kept from the note's lane take a pasted value; pasted
    // points never merge with each other.
    const auto kept = (std::ptrdiff_t) lane.size();
    for (auto p : clip)
    {
        // Clip times are 0..1 across the copied span. With f 0.5 and g 0.8, a clip point at 0.5
        // lands at 0.65. Handle x extents scale by the same 0.3, so the shape keeps its
        // proportions.
        p.t = std::clamp (f + p.t * (g - f), 0.0, 1.0);
        if (p.hasHandles())
        {
            p.hix *= (g - f);
            p.hox *= (g - f);
        }
        // The search stops at `kept`, so a pasted point within 0.001 of a kept edge point only
        // overwrites that point's value; the kept point's time and handles stay.
        auto near = std::find_if (lane.begin(), lane.begin() + kept, [&] (const PitchPoint& k) { return std::abs (k.t - p.t) <= 0.001; });
        if (near != lane.begin() + kept)
            near->v = p.v;
        else
            lane.push_back (p);
    }
    // Stable, so points with equal times keep their insertion order.
    std::stable_sort (lane.begin(), lane.end(), [] (const PitchPoint& a, const PitchPoint& b) { return a.t < b.t; });
    return lane;
}
} // namespace

bool pasteLaneRange (RollEditContext& context)
{
    const auto& model = context.model;
    const auto kind = model.lane.expressionLane.lane;
    if (model.clipboards.lane.empty() || ! kind.has_value() || ! model.lane.expanded || model.selection.focusNoteId < 0)
        return false;

    const NoteData* note = nullptr;
    for (const auto& n : context.notes)
        if (n.id == model.selection.focusNoteId)
            note = &n;
    if (note == nullptr)
        return false;

    const auto [f, g] = targetWindow (model, *note);
    const auto lane = pastedLane (laneOf (*note, *kind), model.clipboards.lane, f, g);

    NoteStore::Transaction edit (context.store);
    edit.setLanePoints (*kind, note->id, lane);
    return true;
}
