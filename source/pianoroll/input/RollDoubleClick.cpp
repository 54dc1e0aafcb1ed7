/*
 * Decides a double click by position and modifiers, trying each case in turn and stopping at the
 * first that changes something. The ruler strip between 44 and 70 px clears an active loop; in the
 * note area, Alt on a segment straightens it, a pitch point is removed, and otherwise a point is
 * added to the note's curve. noteNearPointer widens the hit around the focus note, and addPoint
 * turns the pointer into a time fraction t and a semitone offset v before inserting. Each store
 * edit closes its transaction before refreshNotes re-copies the notes.
 */
#include "pianoroll/input/RollDoubleClick.h"

#include <cmath>

#include "engine/NoteStore.h"
#include "pianoroll/commands/InsertPitchPoint.h"
#include "pianoroll/input/RollEditHelpers.h"

bool RollDoubleClick::handle (RollEditContext& context, const RollPointer& pointer)
{
    const auto at = pointer.position;
    auto& loop = context.model.overlays.loopRange;
    if (at.y >= 44.0f && at.y < 70.0f && at.x >= 40.0f && loop.active)
    {
        loop = {};
        return true;
    }
    // Outside the ruler case, presses left of 40 px or above 70 px are not the note area's.
    if (at.x < 40.0f || at.y < 70.0f)
        return false;
    if (pointer.alt && straightenSegment (context, pointer))
        return true;

    const auto id = noteNearPointer (context, at);
    if (id < 0)
        return false;
    const auto point = context.hitTests().pitchPointAt (at.x, at.y);
    if (! point.isNone())
    {
        NoteStore::Transaction (context.store).removePitchPoint (point.noteId, point.index);
        context.model.selection.selectedPoints.erase (point);
        refreshNotes (context);
        return true;
    }
    return addPoint (context, pointer, id);
}

bool RollDoubleClick::straightenSegment (RollEditContext& context, const RollPointer& pointer)
{
    const auto segment = context.hitTests().pitchSegmentAt (pointer.position.x, pointer.position.y);
    if (segment.isNone())
        return false;
    {
        // One handle on each end of the segment is zeroed, both in one transaction, so the
        // straightening is one step.
        NoteStore::Transaction edit (context.store);
        edit.setPointHandle (segment.noteId, segment.index, false, 0.0, 0.0);
        edit.setPointHandle (segment.noteId, segment.index + 1, true, 0.0, 0.0);
    }
    refreshNotes (context);
    return true;
}

// A thin curve is easy to miss by a pixel or two: around the focus note the
// double click also counts 4 px away.
int RollDoubleClick::noteNearPointer (const RollEditContext& context, juce::Point<float> at)
{
    const auto hits = context.hitTests();
    const auto id = hits.noteAt (at.x, at.y);
    const auto focus = context.model.selection.focusNoteId;
    if (id >= 0 || focus < 0)
        return id;
    // Tests the eight neighbours 4 px away; only a hit on the focus note counts, and other notes
    // found there are ignored.
    for (const auto dx : { -4.0f, 0.0f, 4.0f })
        for (const auto dy : { -4.0f, 0.0f, 4.0f })
            if ((dx != 0.0f || dy != 0.0f) && hits.noteAt (at.x + dx, at.y + dy) == focus)
                return focus;
    return -1;
}

bool RollDoubleClick::addPoint (RollEditContext& context, const RollPointer& pointer, int noteId)
{
    auto& model = context.model;
    // Only a selected note takes a point, and not while timelineDrags.clickedUnselectedNote is
    // set.
    if (! model.selection.isNoteSelected (noteId) || model.timelineDrags.clickedUnselectedNote)
        return false;
    const auto* note = findRollNote (context.notes, noteId);
    // A zero length would divide by zero below.
    if (note == nullptr || note->lengthBeats <= 0.0)
        return false;
    model.selection.focusNoteId = noteId;

    const auto& geometry = context.geometry;
    const auto s = note->startBeat;
    const auto length = note->lengthBeats;
    // t is the pointer's fraction along the note: a note at x = 100, 4 beats long at 50 px per
    // beat, clicked at x = 250 gives 150 / 200 = 0.75.
    auto t = juce::jlimit (0.0, 1.0, (double) (pointer.position.x - geometry.beatToX (s))
                                         / (length * (double) geometry.getPixelsPerBeat()));
    if (! pointer.alt)
        t = juce::jlimit (0.0, 1.0, (snapBeat (context, s + length * t) - s) / length);

    const auto rowHeight = geometry.getRowHeight();
    const auto rowCentre = geometry.pitchToY (note->noteNumber) + rowHeight / 2.0f;
    // Ctrl takes the pointer's height above the row centre in rows (10 px up with 20 px rows gives
    // +0.5); otherwise the curve's own offset at t is kept.
    auto v = pointer.ctrl ? (double) (-(pointer.position.y - rowCentre) / rowHeight) : note->pitchOffsetAtBeat (s + length * t);
    // Scale lock rounds to a whole semitone and snaps that pitch: offset 1.4 on note 60 tries 61
    // and keeps snapPitch's answer minus 60.
    if (isScaleLocked (model) && ! pointer.ctrl)
        v = snapPitch (context, note->noteNumber + (int) std::round (v)) - note->noteNumber;

    {
        NoteStore::Transaction edit (context.store);
        insertPitchPoint (edit, context.notes, noteId, t, v);
    }
    refreshNotes (context);
    return true;
}
