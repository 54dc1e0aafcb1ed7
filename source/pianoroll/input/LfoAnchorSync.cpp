/*
 * Keeps a pitch LFO dialog, reached through the context's services, in step with pitch-point edits
 * on the note it edits. isLfoDialogOn gates everything on the dialog's edited note id.
 * matchLfoAnchorToPoint copies a moved point's time and value into the matching base anchor and
 * then calls updateLfoDialogBase. That call hands the dialog the base copy, a curve evaluated over
 * a snapshot and the anchor segment. followPitchEdit chooses between this update and rebuilding
 * the note's own LFO points.
 */
#include "pianoroll/input/LfoAnchorSync.h"

#include <cmath>

#include "engine/CurveEvaluation.h"
#include "pianoroll/input/LfoDialogAnchors.h"
#include "pianoroll/input/PitchLfoRebuild.h"
#include "pianoroll/input/RollEditHelpers.h"

namespace
{
LfoDialogAnchors* dialogOf (const RollEditContext& context) noexcept
{
    // Missing services and a closed dialog both give null, which every caller treats as no dialog.
    return context.services != nullptr ? context.services->lfoDialog : nullptr;
}

bool isValidIndex (int index, const std::vector<PitchPoint>& points) noexcept
{
    return index >= 0 && (size_t) index < points.size();
}
} // namespace

bool isLfoDialogOn (const RollEditContext& context, int noteId) noexcept
{
    const auto* dialog = dialogOf (context);
    // A negative note id never counts as the edited note.
    return dialog != nullptr && noteId >= 0 && dialog->getEditedNoteId() == noteId;
}

void updateLfoDialogBase (RollEditContext& context, int noteId, bool copyHandles)
{
    auto* dialog = dialogOf (context);
    const auto* note = findRollNote (context.notes, noteId);
    if (dialog == nullptr || note == nullptr)
        return;

    auto& base = dialog->getBasePoints();
    if (copyHandles)
    {
        // Only indices present in both lists are copied, and only the handles and broken flag;
        // time and value stay as in the base.
        for (size_t i = 0; i < base.size() && i < note->pitchPoints.size(); ++i)
        {
            const auto& from = note->pitchPoints[i];
            base[i].hix = from.hix, base[i].hiy = from.hiy;
            base[i].hox = from.hox, base[i].hoy = from.hoy;
            base[i].broken = from.broken;
        }
    }
    dialog->setBaseCopy (base);
    // The lambda captures its own copy of base, so later changes to the base points don't reach
    // this curve until it is set again.
    dialog->setBaseCurve ([copy = base] (double t) { return evaluatePitchCurve (copy, t); });

    const auto start = dialog->getStartIndex();
    const auto end = dialog->getEndIndex();
    // The segment is set only when both anchor indices fall inside the base.
    if (isValidIndex (start, base) && isValidIndex (end, base))
        dialog->setSegment (base[(size_t) start].t, base[(size_t) start].v, base[(size_t) end].t, base[(size_t) end].v);
}

bool isLfoDialogAnchor (const RollEditContext& context, int noteId, int index, int pointCount) noexcept
{
    if (! isLfoDialogOn (context, noteId))
        return false;
    auto* dialog = dialogOf (context);
    const auto baseSize = (int) dialog->getBasePoints().size();
    // The third case is the end index shifted by the points the note has beyond the base. For
    // example, with a 5-point base, end 3 and a 7-point note, index 5 also counts as the end.
    return index == dialog->getStartIndex() || index == dialog->getEndIndex()
           || index == dialog->getEndIndex() + (pointCount - baseSize);
}

void matchLfoAnchorToPoint (RollEditContext& context, int noteId, int index)
{
    auto* dialog = dialogOf (context);
    const auto* note = findRollNote (context.notes, noteId);
    if (dialog == nullptr || note == nullptr || ! isValidIndex (index, note->pitchPoints))
        return;

    auto& base = dialog->getBasePoints();
    const auto& moved = note->pitchPoints[(size_t) index];
    const auto start = dialog->getStartIndex();
    const auto end = dialog->getEndIndex();
    const auto pointCount = (int) note->pitchPoints.size();
    // A point is near an anchor when it lies within 0.005 in time of that base point.
    const auto near = [&] (int anchor)
    { return isValidIndex (anchor, base) && std::abs (moved.t - base[(size_t) anchor].t) < 0.005; };

    // Matches are tried in order: start by index or time, then end by index or time, then the
    // three indices from start upward, then the shifted end index as in isLfoDialogAnchor.
    int matched = -1;
    if (isValidIndex (start, base) && (index == start || near (start)))
        matched = start;
    else if (isValidIndex (end, base) && (index == end || near (end)))
        matched = end;
    else if (index >= start && index < start + 3)
        matched = start;
    else if (index == end || index == end + (pointCount - (int) base.size()))
        matched = end;

    if (! isValidIndex (matched, base))
        return;
    base[(size_t) matched].t = moved.t;
    base[(size_t) matched].v = moved.v;
    // Passing false keeps the base handles as they were; only the anchor's time and value changed.
    updateLfoDialogBase (context, noteId, false);
}

void followPitchEdit (RollEditContext& context, int noteId, bool copyHandles)
{
    if (isLfoDialogOn (context, noteId))
    {
        // The notes are refreshed before updateLfoDialogBase reads the edited note from
        // context.notes.
        refreshNotes (context);
        updateLfoDialogBase (context, noteId, copyHandles);
    }
    else
    {
        rebuildPitchLfoPoints (context, noteId);
    }
}
