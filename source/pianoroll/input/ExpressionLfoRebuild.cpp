/*
 * Rebuilds each expression LFO of a note after its lane points changed. Lane values 0..1 are
 * converted into the renderer's units around -6..+6, and the end times are re-anchored on lane
 * points. The points are rendered around the straight line between the end values and converted
 * back. The items are written back through one transaction that takes no undo step, so the edit
 * that moved the points owns the undo.
 */
#include "pianoroll/input/ExpressionLfoRebuild.h"

#include <algorithm>
#include <cmath>

#include "engine/CurveEvaluation.h"
#include "engine/NoteEdits.h"
#include "engine/NoteStore.h"
#include "generators/LfoRenderer.h"

namespace
{
// The LFO engine works in semitone-like units: lane 0..1 maps to -6..+6.
constexpr double engineScale = 12.0;
constexpr double engineOffset = 6.0;
// Largest gap, in lane time, between a stored end time and a lane point for the end to snap onto
// that point.
constexpr double anchorReach = 0.05;

// For example, lane 0.5 becomes engine 0, and lane 1 becomes +6.
double toEngine (double v) noexcept { return v * engineScale - engineOffset; }
// Clamped, so rendered swings past the range are held at 0..1; engine 0 returns 0.5.
double fromEngine (double x) noexcept { return std::clamp ((x + engineOffset) / engineScale, 0.0, 1.0); }

// The t of the lane point nearest a stored time when it lies within reach
// (the earlier on a tie), else the stored time.
double anchorTimeNear (const std::vector<PitchPoint>& points, double storedT) noexcept
{
    const PitchPoint* nearest = nullptr;
    // The comparison is strict, so on equal distance the point found first in the lane wins.
    for (const auto& point : points)
        if (nearest == nullptr || std::abs (point.t - storedT) < std::abs (nearest->t - storedT))
            nearest = &point;
    // With points at t 0.2 and 0.31 and a stored time of 0.27, the gaps are 0.07 and 0.04, so the
    // result is 0.31, since 0.04 is within reach.
    if (nearest != nullptr && std::abs (nearest->t - storedT) <= anchorReach)
        return nearest->t;
    return storedT;
}

// The item re-anchored on its lane with freshly rendered points.
ExprLfo rebuilt (ExprLfo lfo, const std::vector<PitchPoint>& lane)
{
    auto a = anchorTimeNear (lane, lfo.t0);
    auto b = anchorTimeNear (lane, lfo.t1);
    // Anchor indices take priority over nearness when both name existing lane points.
    if (isValidIndex (lane, lfo.ai0) && isValidIndex (lane, lfo.ai1))
    {
        a = lane[(size_t) lfo.ai0].t;
        b = lane[(size_t) lfo.ai1].t;
    }
    // A span that would be empty or reversed falls back to the stored times.
    if (b <= a)
        a = lfo.t0, b = lfo.t1;

    const auto v0 = evaluateLaneCurve (lane, a);
    const auto v1 = evaluateLaneCurve (lane, b);

    PitchLfo engine;
    engine.t0 = a;
    engine.t1 = b;
    engine.p0 = toEngine (v0);
    engine.p1 = toEngine (v1);
    engine.cy = lfo.cy;
    engine.dp = lfo.dp;
    engine.tied = lfo.tied;
    engine.perp = lfo.perp;
    engine.startPhase = lfo.startPhase;
    engine.SP = lfo.ESP;
    engine.DP = lfo.EDP;
    engine.EP = lfo.EEP;

    // The straight line the oscillation is drawn around, in engine units; outside the span, u is
    // clamped so the line holds its end values.
    const auto base = [a, b, v0, v1] (double t)
    {
        if (a >= b)
            return toEngine (v0);
        const auto u = std::clamp ((t - a) / (b - a), 0.0, 1.0);
        return toEngine (v0 + (v1 - v0) * u);
    };

    auto points = renderLfoPoints (engine, base);
    for (auto& p : points)
    {
        p.v = fromEngine (p.v);
        // Handle heights are offsets rather than positions, so they are only scaled, without the
        // offset added to values.
        p.hiy /= engineScale;
        p.hoy /= engineScale;
    }

    lfo.t0 = a;
    lfo.t1 = b;
    lfo.v0 = v0;
    lfo.v1 = v1;
    lfo.EAP = std::move (points);
    return lfo;
}
} // namespace

void rebuildExpressionLfoPoints (RollEditContext& context, int noteId)
{
    // UndoStep::none keeps the rebuild inside the undo step of the edit that moved the lane
    // points.
    NoteStore::Transaction edit (context.store, NoteStore::UndoStep::none);
    const auto* found = edit.findNote (noteId);
    if (found == nullptr || found->exprLfos.empty())
        return;

    // Works from a copy, so every item is rebuilt from the note as it stood before any
    // replacement.
    const auto note = *found;
    for (size_t i = 0; i < note.exprLfos.size(); ++i)
    {
        const auto& lane = laneOf (note, note.exprLfos[i].lane);
        // An item whose lane has no points keeps its old render.
        if (! lane.empty())
            edit.replaceExprLfo (noteId, (int) i, rebuilt (note.exprLfos[i], lane));
    }
}
