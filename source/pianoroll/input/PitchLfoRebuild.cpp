/*
 * Re-derives a note's pitch LFOs after its pitch curve changed. findLfoAnchorTime snaps a stored
 * time to the nearest curve point within 0.05. rebuildPitchLfoPoints refreshes the roll's notes,
 * then for each LFO re-anchors its span, re-reads its end values from the curve and re-renders its
 * points. It replaces each LFO in the store without taking a new undo step.
 */
#include "pianoroll/input/PitchLfoRebuild.h"

#include <cmath>

#include "engine/CurveEvaluation.h"
#include "engine/NoteStore.h"
#include "generators/LfoRenderer.h"
#include "pianoroll/input/RollEditHelpers.h"

double findLfoAnchorTime (const std::vector<PitchPoint>& points, double storedT) noexcept
{
    const PitchPoint* nearest = nullptr;
    // The strict < keeps the first of equally near points. Example: with points at 0.2 and 0.3, a
    // stored 0.25 is 0.05 from both, so it gives 0.2.
    for (const auto& point : points)
        if (nearest == nullptr || std::abs (point.t - storedT) < std::abs (nearest->t - storedT))
            nearest = &point;
    if (nearest != nullptr && std::abs (nearest->t - storedT) <= 0.05)
        return nearest->t;
    return storedT;
}

void rebuildPitchLfoPoints (RollEditContext& context, int noteId)
{
    refreshNotes (context);
    const auto* note = findRollNote (context.notes, noteId);
    if (note == nullptr || note->pitchLfos.empty())
        return;

    // Copied by value, so the loop reads the curve as it was before any of the edits below.
    const auto points = note->pitchPoints;
    const auto lfos = note->pitchLfos;
    // Within the step of the edit that moved the points.
    NoteStore::Transaction edit (context.store, NoteStore::UndoStep::none);
    for (size_t i = 0; i < lfos.size(); ++i)
    {
        auto lfo = lfos[i];
        auto a = findLfoAnchorTime (points, lfo.t0);
        auto b = findLfoAnchorTime (points, lfo.t1);
        // If both ends snap to the same point or cross, the stored span is kept, so the LFO never
        // gets zero or negative width.
        if (a >= b)
            a = lfo.t0, b = lfo.t1;

        lfo.t0 = a;
        lfo.t1 = b;
        lfo.p0 = evaluatePitchCurve (points, a);
        lfo.p1 = evaluatePitchCurve (points, b);
        // The lambda captures the copied points by value, so rendering follows the pre-edit curve.
        lfo.GP = renderLfoPoints (lfo, [points] (double t) { return evaluatePitchCurve (points, t); });
        edit.replacePitchLfo (noteId, (int) i, lfo);
    }
}
