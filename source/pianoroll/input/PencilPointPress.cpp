/*
 * Routes a left press in the note area, made with the Pencil or the Point tool, to the first step
 * that claims it. A claiming step either arms the drag gesture or edits notes at once. press runs
 * the Pencil's selection-box and curve-point steps, or the Point tool's own steps, then
 * sharedSteps. Any result other than passedOn ends the chain. Edits run inside
 * NoteStore::Transaction scopes, with refreshNotes called after each scope ends. Selection, focus
 * and drag state in the model change along the way.
 */
#include "pianoroll/input/PencilPointPress.h"

#include <algorithm>
#include <cmath>

#include "engine/NoteStore.h"
#include "pianoroll/RollTypes.h"
#include "pianoroll/commands/InsertPitchPoint.h"
#include "pianoroll/input/BoxSelectGesture.h"
#include "pianoroll/input/CameraHandleGesture.h"
#include "pianoroll/input/DefaultExpression.h"
#include "pianoroll/input/HandleDragGesture.h"
#include "pianoroll/input/NewNoteGesture.h"
#include "pianoroll/input/NoteMoveGesture.h"
#include "pianoroll/input/PencilSelectionBoxPress.h"
#include "pianoroll/input/PointDragGesture.h"
#include "pianoroll/input/ResizeGesture.h"
#include "pianoroll/input/RollEditHelpers.h"
#include "pianoroll/input/RollPreview.h"
#include "pianoroll/input/SegmentBendGesture.h"
#include "pianoroll/input/SegmentMoveGesture.h"
#include "pianoroll/model/NoteGeometry.h"

namespace
{
// goOn lets the next step try the press; done takes it and repaints.
constexpr auto goOn = RollPress::passedOn;
constexpr auto done = RollPress::takenAndRepaint;

float xOf (const RollPointer& p) { return p.position.x; }
float yOf (const RollPointer& p) { return p.position.y; }

bool hasFocusOrSelection (const RollModel& model)
{
    return model.selection.focusNoteId >= 0 || ! model.selection.selectedNotes.empty();
}

// Half-open test: a pointer exactly on the right or bottom edge counts as outside.
bool isInNoteArea (const RollEditContext& context, const RollPointer& pointer)
{
    const auto area = context.geometry.getNoteAreaBounds (context.model.lane.getLaneTotalHeight());
    return xOf (pointer) >= area.getX() && yOf (pointer) >= area.getY() && xOf (pointer) < area.getRight()
           && yOf (pointer) < area.getBottom();
}

// The first handle end under the pointer, note by note in list order.
struct HandleHit
{
    // A negative noteId means no handle end was found; callers test only this field.
    int noteId = -1;
    int index = -1;
    // Set when bezierHandleAt reports which as 1.
    bool isIn = false;
};

// Returns at the first hit, so where several notes' handle ends overlap, the earlier note in
// context.notes wins.
HandleHit handleAt (const RollEditContext& context, const RollPointer& pointer)
{
    const auto hits = context.hitTests();
    for (const auto& note : context.notes)
    {
        int which = 0;
        const auto index = hits.bezierHandleAt (note.id, xOf (pointer), yOf (pointer), which);
        if (index >= 0)
            return { note.id, index, which == 1 };
    }
    return {};
}

// A Pencil Shift click away from notes: a curve drawn point by point.
RollPress addCurvePoint (RollEditContext& context, const RollPointer& pointer)
{
    auto& model = context.model;
    const auto hits = context.hitTests();
    // A press on an existing pitch point is passed on so sharedSteps can grab it.
    if (! hits.pitchPointAt (xOf (pointer), yOf (pointer)).isNone())
        return goOn;
    // Beats before zero are clamped, so a press left of the start adds at beat 0.
    const auto beat = std::max (0.0, context.geometry.xToBeat (xOf (pointer)));
    const auto focusId = model.selection.focusNoteId;

    // With no focus note, a one-beat note is created at the snapped pitch and made the focus, with
    // a first pitch point at t 0, offset 0, so later Shift clicks extend its curve.
    if (focusId < 0)
    {
        const auto pitch = snapPitch (context, context.geometry.yToPitch (yOf (pointer)));
        {
            // The inner braces end the transaction before refreshNotes is called.
            NoteStore::Transaction edit (context.store);
            const auto id = edit.createNote (pitch, beat, 1.0);
            applyDefaultExpression (edit, model, id);
            model.selection.focusNoteId = id;
            edit.addPitchPoint (id, 0.0, 0.0);
        }
        refreshNotes (context);
        return done;
    }

    const auto* focus = findRollNote (context.notes, focusId);
    // A focus id missing from context.notes makes no edit, yet the press still counts as taken.
    if (focus == nullptr)
    {
        refreshNotes (context);
        return done;
    }
    const NoteGeometry shape (*focus, context.geometry);
    // The vertical distance from the focus row's centre becomes a pitch offset, scale-snapped
    // (Ctrl passed through) and then limited.
    const auto offset = limitClickedOffset (
        context, scaleSnapOffset (context, context.geometry.pitchDeltaFromDy (yOf (pointer) - shape.rowCentre()),
                                  focus->noteNumber, pointer.ctrl));
    {
        NoteStore::Transaction edit (context.store);
        // A press past the note's end first lengthens it to reach the press: start 4, length 2,
        // pressed at beat 7 gives length 3.
        if (focus->startBeat + focus->lengthBeats < beat)
            edit.resizeNote (focusId, beat - focus->startBeat);
        // The note is looked up again inside the transaction so t uses the new length: in the
        // example t = (7 - 4) / 3 = 1.
        if (const auto* now = edit.findNote (focusId))
        {
            const auto t = juce::jlimit (0.0, 1.0, (beat - now->startBeat) / now->lengthBeats);
            edit.addPitchPoint (focusId, t, offset);
        }
    }
    refreshNotes (context);
    return done;
}

// Points of the selected notes whose end marker is under the pointer wait
// to resize.
bool armEndMarker (RollEditContext& context, const RollPointer& pointer)
{
    if (! hasFocusOrSelection (context.model))
        return false;
    int found = -1;
    // The loop does not stop at a hit, so where end markers overlap, the last matching note in
    // list order is armed.
    for (const auto& note : context.notes)
        if (! note.pitchPoints.empty() && context.model.selection.isNoteSelected (note.id)
            && endMarkerOf (note, context.geometry).contains (pointer.position))
            found = note.id;
    if (found < 0)
        return false;
    ResizeGesture::armPending (context, pointer, found);
    return true;
}

// The Point tool's own steps before the shared ones.
RollPress pointToolSteps (RollEditContext& context, const RollPointer& pointer)
{
    auto& model = context.model;
    const auto hits = context.hitTests();
    const auto point = hits.pitchPointAt (xOf (pointer), yOf (pointer));

    // A handle end clear of any pitch point is grabbed with the final argument fixed to true,
    // where the grab below passes pointer.alt.
    if (const auto handle = handleAt (context, pointer); handle.noteId >= 0 && point.isNone())
    {
        HandleDragGesture::grab (context, pointer, handle.noteId, handle.index, handle.isIn, true);
        return done;
    }
    // A camera path's points and handles come after the notes' free handle
    // ends but before a handle end that lies over a pitch point.
    if (const auto result = CameraHandleGesture::takePress (context, pointer); result != goOn)
        return result;
    // Reached only after the camera passed on; a hit here means the handle end lies over a pitch
    // point, and the handle still wins.
    if (const auto handle = handleAt (context, pointer); handle.noteId >= 0)
    {
        HandleDragGesture::grab (context, pointer, handle.noteId, handle.index, handle.isIn, pointer.alt);
        return done;
    }

    // Without Shift a pitch point is taken: Alt hands it to clearOrPull, else a point drag is
    // armed with the pencil flag false.
    if (! pointer.shift && ! point.isNone())
    {
        if (pointer.alt)
            HandleDragGesture::clearOrPull (context, pointer, point);
        else
            PointDragGesture::arm (context, pointer, point.noteId, point.index, false);
        return done;
    }

    // Alt over a pitch segment, or failing that an LFO segment, bends or straightens it; the final
    // argument is true here and false in sharedSteps.
    if (pointer.alt)
    {
        auto segment = hits.pitchSegmentAt (xOf (pointer), yOf (pointer));
        if (segment.isNone())
            segment = hits.lfoSegmentAt (xOf (pointer), yOf (pointer));
        if (! segment.isNone())
        {
            SegmentBendGesture::bendOrStraighten (context, pointer, segment, model.drags.altClick, true);
            return done;
        }
    }

    // Adds a point only on a selected note: with x0 100 and width 200, a press at x 150 gives t
    // 0.25; the offset is rounded to a whole number before snapping and limiting.
    if (isAddPitchPointsDown (pointer))
    {
        const auto n = hits.noteAt (xOf (pointer), yOf (pointer));
        if (n >= 0 && model.selection.isNoteSelected (n))
            if (const auto* note = findRollNote (context.notes, n))
            {
                const NoteGeometry shape (*note, context.geometry);
                const auto t = juce::jlimit (0.0, 1.0, (double) (xOf (pointer) - shape.x0) / shape.width);
                const auto offset = limitClickedOffset (
                    context, scaleSnapOffset (context, std::round (context.geometry.pitchDeltaFromDy (yOf (pointer) - shape.rowCentre())),
                                              note->noteNumber, pointer.ctrl));
                {
                    NoteStore::Transaction edit (context.store);
                    insertPitchPoint (edit, context.notes, n, t, offset);
                }
                refreshNotes (context);
                return done;
            }
    }

    if (armEndMarker (context, pointer))
        return done;

    const auto n = hits.noteAt (xOf (pointer), yOf (pointer));
    // Off any note a box select is armed; without Shift the point selection is also cleared.
    if (n < 0)
    {
        BoxSelectGesture::arm (context, pointer, true);
        if (! pointer.shift)
            model.selection.selectedPoints.clear();
        return done;
    }
    // Without Shift the pressed note becomes the focus and its length, at least 0.125, is stored
    // as lastNoteLength; the press then continues into sharedSteps.
    if (! pointer.shift)
    {
        model.selection.focusNoteId = n;
        if (const auto* note = findRollNote (context.notes, n))
            model.tools.lastNoteLength = std::max (0.125, note->lengthBeats);
    }
    return goOn;
}

// The offset of a note's straight-line curve under the press, for its preview.
double straightOffsetAt (const NoteData& note, double beat)
{
    // No points give offset 0; before the first point's t or after the last's, that point's value
    // holds.
    const auto& points = note.pitchPoints;
    if (points.empty())
        return 0.0;
    const auto t = juce::jlimit (0.0, 1.0, (beat - note.startBeat) / note.lengthBeats);
    if (t <= points.front().t)
        return points.front().v;
    if (t >= points.back().t)
        return points.back().v;
    // Linear interpolation between the pair around t: points (0.2, 0) and (0.6, 4) give 2 at t
    // 0.4; pairs under 0.001 apart give the first point's value.
    for (size_t i = 0; i + 1 < points.size(); ++i)
        if (t >= points[i].t && t <= points[i + 1].t)
        {
            const auto span = points[i + 1].t - points[i].t;
            const auto fraction = span < 0.001 ? 0.0 : (t - points[i].t) / span;
            return points[i].v + (points[i + 1].v - points[i].v) * fraction;
        }
    // Reached only when no adjacent pair brackets t.
    return points.back().v;
}

// Records the pitch and start beat of every selected note present in context.notes, keyed by id.
std::map<int, RollDrags::PitchAndStart> selectionOrigins (const RollEditContext& context)
{
    std::map<int, RollDrags::PitchAndStart> origins;
    for (const auto& note : context.notes)
        if (context.model.selection.selectedNotes.count (note.id) > 0)
            origins[note.id] = { note.noteNumber, note.startBeat };
    return origins;
}

// A press on a note's body without Shift: resize at its tail or end edge,
// else move it (and a curved note's segment under the press).
RollPress pressOnBody (RollEditContext& context, const RollPointer& pointer, const NoteData& note)
{
    auto& model = context.model;
    auto& selection = model.selection;
    // An unselected note replaces the selection; a selected one keeps the whole selection.
    if (! selection.isNoteSelected (note.id))
        selection.selectedNotes = { note.id };
    selection.focusNoteId = note.id;
    model.tools.lastNoteLength = std::max (0.125, note.lengthBeats);

    const NoteGeometry shape (note, context.geometry);
    const bool onTail = isOnCurveTail (note, context.geometry, xOf (pointer));
    // The end-edge zone applies only to notes without pitch points; curved notes use their tail
    // instead.
    const bool onEdge = note.pitchPoints.empty() && xOf (pointer) >= shape.x1() - edgeZoneOf (shape.width);
    if (onTail || onEdge)
    {
        ResizeGesture::armEndEdge (context, note.id);
        return done;
    }

    NoteMoveGesture::arm (context, pointer, note.id, false);
    // Only a lone note is previewed, starting at its straight-line offset under the press; its
    // first pressure, slide and pan values become lastEditedExpression, with 1, 0.5 and 0.5 for
    // empty lanes.
    if (selection.selectedNotes.size() <= 1)
    {
        const auto offset = straightOffsetAt (note, context.geometry.xToBeat (xOf (pointer)));
        auto& expression = model.expressionDefaults.lastEditedExpression;
        expression = { note.pressurePoints.empty() ? 1.0 : note.pressurePoints.front().v,
                       note.slidePoints.empty() ? 0.5 : note.slidePoints.front().v,
                       note.panPoints.empty() ? 0.5 : note.panPoints.front().v };
        startPreview (context, note.noteNumber, 80, offset, model.expressionDefaults.active());
    }
    // A segment move is also armed only for a lone note with two or more pitch points and no
    // selection box.
    if (note.pitchPoints.size() >= 2 && selection.selectedNotes.size() <= 1 && ! model.overlays.selectionBoxActive)
        SegmentMoveGesture::arm (context, pointer, note.id);
    // Taken after the selection was settled above, so the origins match the notes now selected.
    model.drags.noteMove.selectionOrigins = selectionOrigins (context);
    return done;
}

// The steps the Pencil and the Point tool share.
RollPress sharedSteps (RollEditContext& context, const RollPointer& pointer, bool pencil)
{
    auto& model = context.model;
    auto& selection = model.selection;
    const auto hits = context.hitTests();
    const auto point = hits.pitchPointAt (xOf (pointer), yOf (pointer));

    // For the Point tool this case was already taken in pointToolSteps, so only the Pencil reaches
    // it.
    if (const auto handle = handleAt (context, pointer); handle.noteId >= 0 && point.isNone())
    {
        HandleDragGesture::grab (context, pointer, handle.noteId, handle.index, handle.isIn, pointer.alt);
        return done;
    }

    // Alt on a pitch point goes to clearOrPull; else Alt on a pitch or LFO segment bends or
    // straightens it, with the final argument false.
    if (pointer.alt)
    {
        if (! point.isNone())
        {
            HandleDragGesture::clearOrPull (context, pointer, point);
            return done;
        }
        auto segment = hits.pitchSegmentAt (xOf (pointer), yOf (pointer));
        if (segment.isNone())
            segment = hits.lfoSegmentAt (xOf (pointer), yOf (pointer));
        if (! segment.isNone())
        {
            SegmentBendGesture::bendOrStraighten (context, pointer, segment, model.drags.altClick, false);
            return done;
        }
    }

    // A plain press on a pitch point drags it only while at most one note is selected and no
    // selection box shows.
    if (! pointer.shift && selection.selectedNotes.size() <= 1 && ! model.overlays.selectionBoxActive && ! point.isNone())
    {
        PointDragGesture::arm (context, pointer, point.noteId, point.index, pencil);
        return done;
    }

    // With the Point tool, a press on a note owning a selected point drags the first such point
    // found in selectedPoints.
    if (! pencil && ! selection.selectedPoints.empty())
    {
        const auto n = hits.noteAt (xOf (pointer), yOf (pointer));
        for (const auto& selected : selection.selectedPoints)
            if (selected.noteId == n)
            {
                PointDragGesture::arm (context, pointer, n, selected.index, false);
                return done;
            }
    }

    const auto edge = hits.noteStartEdgeAt (xOf (pointer), yOf (pointer));
    // A start edge arms a start resize unless something is focused or selected and this note is
    // not selected.
    if (edge >= 0 && ! (hasFocusOrSelection (model) && ! selection.isNoteSelected (edge)))
    {
        ResizeGesture::armStartEdge (context, edge);
        return done;
    }

    if (armEndMarker (context, pointer))
        return done;

    // Only notes with no pitch points and no LFO with a filled GP list take an end-edge resize;
    // the first match in list order wins.
    for (const auto& note : context.notes)
    {
        const bool generatedLfo = std::any_of (note.pitchLfos.begin(), note.pitchLfos.end(),
                                               [] (const PitchLfo& lfo) { return ! lfo.GP.empty(); });
        if (note.pitchPoints.empty() && ! generatedLfo && isOnPlainEndEdge (note, context.geometry, xOf (pointer), yOf (pointer)))
        {
            ResizeGesture::armEndEdge (context, note.id);
            return done;
        }
    }

    const auto n = hits.noteAt (xOf (pointer), yOf (pointer));
    // On empty space, a left press with highlight-select starts a box select, clearing selected
    // notes unless Shift is held; else the Pencil tries to place a note and the Point tool just
    // takes the press.
    if (n < 0)
    {
        if (isHighlightSelectDown (pointer) && pointer.leftButton)
        {
            if (! pointer.shift)
                selection.selectedNotes.clear();
            BoxSelectGesture::arm (context, pointer, false);
            return done;
        }
        if (! pencil)
            return RollPress::taken;
        // If placing fails the press is still taken, only without a repaint.
        return NewNoteGesture::place (context, pointer) ? done : RollPress::taken;
    }

    const auto* note = findRollNote (context.notes, n);
    // An id found by hit tests but missing from context.notes ends the press with no change.
    if (note == nullptr)
        return RollPress::taken;
    // Without Ctrl, the click's clamped fraction along the note and its limited offset go into
    // drags.shiftClick; the note joins the selection along with the old focus note, then a
    // duplicating move is armed.
    if (pointer.shift)
    {
        if (! pointer.ctrl)
        {
            const NoteGeometry shape (*note, context.geometry);
            model.drags.shiftClick = { true, n, juce::jlimit (0.0, 1.0, (double) (xOf (pointer) - shape.x0) / shape.width),
                                       limitClickedOffset (context, context.geometry.pitchDeltaFromDy (yOf (pointer) - shape.rowCentre())) };
        }
        if (! selection.isNoteSelected (n))
        {
            if (selection.focusNoteId >= 0)
                selection.selectedNotes.insert (selection.focusNoteId);
            selection.selectedNotes.insert (n);
        }
        selection.focusNoteId = n;
        NoteMoveGesture::arm (context, pointer, n, true);
        return done;
    }
    return pressOnBody (context, pointer, *note);
}
} // namespace

RollPress PencilPointPress::press (RollEditContext& context, const RollPointer& pointer) const
{
    const auto tool = context.model.tools.currentTool;
    // Right or middle presses, other tools and presses outside the note area pass on untouched.
    if ((tool != pencilTool && tool != pointTool) || pointer.rightButton || pointer.middleButton
        || ! isInNoteArea (context, pointer))
        return goOn;

    const bool pencil = tool == pencilTool;
    if (pencil)
    {
        if (const auto result = pressPencilSelectionBox (context, pointer); result != goOn)
            return result;
        // A Pencil press with the add-points modifier, without highlight-select and off any note,
        // draws a curve point.
        if (isAddPitchPointsDown (pointer) && ! isHighlightSelectDown (pointer)
            && context.hitTests().noteAt (xOf (pointer), yOf (pointer)) < 0)
            if (const auto result = addCurvePoint (context, pointer); result != goOn)
                return result;
    }
    else if (const auto result = pointToolSteps (context, pointer); result != goOn)
        return result;

    return sharedSteps (context, pointer, pencil);
}
