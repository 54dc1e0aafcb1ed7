/*
 * Turns one tick of game controller state into roll edits. The left stick and D-pad move a
 * crosshair snapped to a step chosen from the zoom, and the view scrolls to follow it. A creates
 * or picks a note, and holding A for twelve ticks switches the D-pad to moving or lengthening that
 * note. B deletes, the left trigger draws a selection box, and the other buttons play, cycle
 * tools, undo and redo. handle must run once per tick with the button edges for that tick, since
 * hold counts and box updates advance per call.
 */
#include "pianoroll/input/GamepadInput.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/NoteStore.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/RollTypes.h"
#include "pianoroll/commands/RedoEdit.h"
#include "pianoroll/commands/UndoEdit.h"
#include "pianoroll/input/DefaultExpression.h"
#include "pianoroll/input/RollEditHelpers.h"
#include "pianoroll/menus/SmallNoteMenuActions.h"

namespace
{
// Ticks A must stay down before D-pad presses edit a note instead of moving the cursor.
constexpr int holdTicksForEdit = 12;
// Trigger travel above which the box selection counts as held.
constexpr float triggerThreshold = 0.3f;
// Pixels from a view edge inside which the cursor makes the view scroll.
constexpr float followMargin = 40.0f;
constexpr float cursorSpeed = 1.0f;
// Order walked by the shoulder buttons; it wraps at both ends.
constexpr std::array<int, 6> toolCycle { pencilTool, pointTool, selectTool, cutTool, brushTool, stampTool };

// True when any D-pad direction was pressed on this tick.
bool anyDpad (const ButtonEdges& e) noexcept
{
    return e.dpadUpPressed || e.dpadDownPressed || e.dpadLeftPressed || e.dpadRightPressed;
}

// Stick movement counts only past 0.01 deflection; A and B count while held, the other buttons
// only on the tick they are pressed.
bool isActivity (const GamepadState& s, const ButtonEdges& e) noexcept
{
    return std::abs (s.leftX) > 0.01f || std::abs (s.leftY) > 0.01f || s.a || s.b || e.xPressed || e.yPressed
           || anyDpad (e) || e.leftShoulderPressed || e.rightShoulderPressed || e.leftStickPressed
           || e.rightStickPressed || e.startPressed || s.leftTrigger > triggerThreshold;
}

// Rounds to the nearest step: beat 1.3 with step 0.25 gives round(5.2) = 5, so 1.25; steps of
// 0.001 or less leave the beat as it is.
double snapToStep (double beat, double step) noexcept
{
    return step > 0.001 ? std::round (beat / step) * step : beat;
}

// Runs only in cursor mode, so during a held-A edit the D-pad moves the note instead.
void moveCursor (RollEditContext& context, const GamepadState& s, const ButtonEdges& e, double step)
{
    auto& cursor = context.model.gamepadCursor;
    const auto& g = context.geometry;
    const auto now = (std::int64_t) context.nowMs();
    // Screen y grows downward, so the pitch at the top edge is the highest visible pitch; both
    // ends are clamped to MIDI 0..127.
    const auto top = std::clamp (g.yToPitch (0.0f), 0, 127);
    const auto bottom = std::clamp (g.yToPitch ((float) g.getHeight()), 0, 127);
    const auto left = g.xToBeat (0.0f);
    const auto right = g.xToBeat ((float) g.getWidth());

    cursor.updateFromStick (s.leftX, s.leftY, s.connected, now, left, right, bottom, top, cursorSpeed);
    if (! anyDpad (e))
        return;

    // A D-pad press on a hidden cursor starts where the stick would.
    if (! cursor.active)
    {
        cursor.beat = (left + right) / 2.0;
        cursor.pitch = (bottom + top) / 2.0;
    }
    // D-pad moves are one semitone or one step per press; only the left edge of time is bounded,
    // at beat 0.
    if (e.dpadUpPressed)
        cursor.pitch = std::min (127.0, cursor.pitch + 1.0);
    if (e.dpadDownPressed)
        cursor.pitch = std::max (0.0, cursor.pitch - 1.0);
    if (e.dpadRightPressed)
        cursor.beat += step;
    if (e.dpadLeftPressed)
        cursor.beat = std::max (0.0, cursor.beat - step);
    // The rounded pitch is what hit tests and painting use.
    cursor.roundedPitch = std::clamp ((int) std::round (cursor.pitch), 0, 127);
    cursor.active = true;
    cursor.lastActivityMillis = now;
}

// Keeps the cursor in view: half a beat or a third of a row per tick.
void followCursor (RollEditContext& context)
{
    const auto& cursor = context.model.gamepadCursor;
    auto& view = context.model.view;
    const auto& g = context.geometry;
    const auto x = g.beatToX (cursor.snappedBeat);
    const auto y = g.pitchToY (cursor.roundedPitch);
    // Scrolls by fixed amounts per tick, so a cursor far off screen takes several ticks to come
    // back into view.
    if (x < followMargin)
        view.scrollX = std::max (0.0f, view.scrollX - 0.5f);
    else if (x > (float) g.getWidth() - followMargin)
        view.scrollX += 0.5f;
    if (y < followMargin)
        view.scrollY = std::max (0.0f, view.scrollY - 0.3f);
    else if (y > (float) g.getHeight() - followMargin)
        view.scrollY += 0.3f;
}

// A 0.1 dead zone; each tick scales zoom by a small factor, such as 1.02 for a full right tilt,
// held within 0.3..80 horizontally and 1..40 vertically.
void zoomWithRightStick (RollView& view, const GamepadState& s)
{
    if (std::abs (s.rightX) > 0.1f)
        view.zoomX = std::clamp (view.zoomX * (1.0f + 0.02f * s.rightX), 0.3f, 80.0f);
    if (std::abs (s.rightY) > 0.1f)
        view.zoomY = std::clamp (view.zoomY * (1.0f - 0.015f * s.rightY), 1.0f, 40.0f);
}

// Clears the rest of the selection, including points, and focuses the one note.
void selectOnly (RollSelection& selection, int id)
{
    selection.focusNoteId = id;
    selection.selectedNotes = { id };
    selection.selectedPoints.clear();
}

void pressA (PianoRollEditor& roll, RollEditContext& context)
{
    auto& model = context.model;
    auto& pad = model.gamepad;
    const auto& cursor = model.gamepadCursor;
    const auto& g = context.geometry;
    // Every new A press starts the hold count from zero.
    pad.aHoldTicks = 0;

    // Hit-tests the middle of the cursor's row at its snapped beat.
    const auto hit = context.hitTests().noteAt (g.beatToX (cursor.snappedBeat),
                                                g.pitchToY (cursor.roundedPitch) + g.getRowHeight() / 2.0f);
    if (hit >= 0)
    {
        selectOnly (model.selection, hit);
        pad.gamepadMoveNoteId = hit;
        return;
    }

    // A press on an existing note only selects it and marks it for moving; it creates nothing.
    pad.gamepadMoveNoteId = -1;
    // New notes are snapped to the roll's scale, so the created pitch can differ from the cursor
    // row.
    const auto pitch = roll.snapPitchToScale (cursor.roundedPitch);
    // A cell already holding a note at the snapped pitch is left alone.
    if (context.hitTests().isCellOccupied (pitch, cursor.snappedBeat))
        return;

    int id = -1;
    {
        // The note and its default expression are made in one transaction, so one undo step covers
        // both; the block closes it before the notes are refreshed.
        NoteStore::Transaction edit (context.store);
        // Uses the last note length, but never less than 0.125 beats.
        id = edit.createNote (pitch, cursor.snappedBeat, std::max (model.tools.lastNoteLength, 0.125));
        applyDefaultExpression (edit, model, id);
    }
    selectOnly (model.selection, id);
    // Remembered so that holding A can lengthen this note.
    pad.gamepadNewNoteId = id;
    refreshNotes (context);
}

void moveHeldNote (RollEditContext& context, const ButtonEdges& e, double step)
{
    auto& cursor = context.model.gamepadCursor;
    const auto id = context.model.gamepad.gamepadMoveNoteId;
    const auto* note = findRollNote (context.notes, id);
    if (note == nullptr || ! anyDpad (e))
        return;

    // When opposite directions arrive on one tick, down beats up and left beats right.
    const int pitchChange = e.dpadDownPressed ? -1 : (e.dpadUpPressed ? 1 : 0);
    const double timeChange = e.dpadLeftPressed ? -step : (e.dpadRightPressed ? step : 0.0);
    const auto pitch = std::clamp (note->noteNumber + pitchChange, 0, 127);
    const auto start = std::max (note->startBeat + timeChange, 0.0);
    // The hold's undo step covers every move until A comes up.
    NoteStore::Transaction (context.store, NoteStore::UndoStep::none).moveNote (id, pitch, start);
    // The cursor follows the moved note, so releasing A leaves it on the note.
    cursor.roundedPitch = pitch;
    cursor.pitch = pitch;
    cursor.beat = cursor.snappedBeat = start;
    refreshNotes (context);
}

// Only left and right matter here; up and down are ignored.
void lengthenNewNote (RollEditContext& context, const ButtonEdges& e, double step)
{
    const auto id = context.model.gamepad.gamepadNewNoteId;
    const auto* note = findRollNote (context.notes, id);
    if (note == nullptr || ! (e.dpadLeftPressed || e.dpadRightPressed))
        return;

    auto length = note->lengthBeats;
    if (e.dpadRightPressed)
        length += step;
    // Shortening stops at one step, so the note never shrinks to nothing.
    if (e.dpadLeftPressed)
        length = std::max (step, length - step);
    // Part of the gesture that created the note: its undo step covers this.
    NoteStore::Transaction (context.store, NoteStore::UndoStep::none).resizeNote (id, length);
    // The next note created starts at this length.
    context.model.tools.lastNoteLength = length;
    refreshNotes (context);
}

// Called on every tick A is held; the edit mode is chosen once, on the exact tick the count
// reaches holdTicksForEdit.
void holdA (RollEditContext& context, const ButtonEdges& e, double step)
{
    auto& pad = context.model.gamepad;
    if (++pad.aHoldTicks == holdTicksForEdit)
    {
        if (pad.gamepadMoveNoteId >= 0)
        {
            pad.gamepadEditMode = RollGamepad::moveMode;
            // One undo step is pushed when the move starts, and every later move is made without
            // one, so the whole hold undoes at once.
            context.store.pushUndo();
        }
        else if (pad.gamepadNewNoteId >= 0)
            pad.gamepadEditMode = RollGamepad::lengthMode;
    }

    // Before the hold threshold the mode is still cursor mode, so the D-pad has no effect on the
    // note here.
    if (pad.gamepadEditMode == RollGamepad::moveMode)
        moveHeldNote (context, e, step);
    else if (pad.gamepadEditMode == RollGamepad::lengthMode)
        lengthenNewNote (context, e, step);
}

// Returns to cursor mode and forgets both note ids, so a later hold cannot reach a stale note.
void releaseA (RollGamepad& pad)
{
    pad.gamepadEditMode = RollGamepad::cursorMode;
    pad.aHoldTicks = 0;
    pad.gamepadMoveNoteId = -1;
    pad.gamepadNewNoteId = -1;
}

// Called every tick with the trigger value: crossing the threshold anchors the box at the cursor
// and clears the selection, staying past it reselects the box each tick, and dropping below ends
// the box.
void stepBox (PianoRollEditor& roll, RollEditContext& context, float trigger)
{
    auto& model = context.model;
    auto& pad = model.gamepad;
    if (trigger > triggerThreshold && ! pad.gamepadBoxActive)
    {
        pad.gamepadBoxActive = true;
        pad.gamepadBoxAnchorBeat = model.gamepadCursor.snappedBeat;
        pad.gamepadBoxAnchorPitch = model.gamepadCursor.roundedPitch;
        model.selection.selectedNotes.clear();
        model.selection.focusNoteId = -1;
    }
    else if (trigger > triggerThreshold)
        GamepadInput::selectNotesInBox (context);
    else if (pad.gamepadBoxActive)
    {
        // The quick note menu opens on release only when the box caught at least one note.
        pad.gamepadBoxActive = false;
        if (! model.selection.selectedNotes.empty())
            showQuickNoteMenu (roll);
    }
}
} // namespace

// Finer zoom gives finer steps: at 150 pixels per beat the step is 1/8 beat, and below 6 pixels it
// is 4 beats.
double GamepadInput::stepFor (float pixelsPerBeat) noexcept
{
    if (pixelsPerBeat > 200.0f)
        return 1.0 / 16.0;
    if (pixelsPerBeat > 100.0f)
        return 1.0 / 8.0;
    if (pixelsPerBeat > 40.0f)
        return 1.0 / 4.0;
    return pixelsPerBeat >= 6.0f ? 1.0 : 4.0;
}

// A tool outside the cycle is treated as the first entry, so moving forward gives pointTool and
// moving back gives stampTool.
int GamepadInput::cycledTool (int tool, int direction) noexcept
{
    const auto size = (int) toolCycle.size();
    const auto found = std::find (toolCycle.begin(), toolCycle.end(), tool);
    const auto position = found != toolCycle.end() ? (int) (found - toolCycle.begin()) : 0;
    // Adding size - 1 steps back one place without going negative: from index 0 of 6, (0 + 5) % 6
    // = 5.
    return toolCycle[(size_t) ((position + (direction < 0 ? size - 1 : 1)) % size)];
}

// The selection is rebuilt from scratch on each call, so shrinking the box drops notes again.
void GamepadInput::selectNotesInBox (RollEditContext& context)
{
    auto& model = context.model;
    const auto& pad = model.gamepad;
    const auto& cursor = model.gamepadCursor;
    auto& selection = model.selection;
    const auto lowBeat = std::min (pad.gamepadBoxAnchorBeat, cursor.snappedBeat);
    const auto highBeat = std::max (pad.gamepadBoxAnchorBeat, cursor.snappedBeat);
    const auto anchorPitch = (int) pad.gamepadBoxAnchorPitch;
    const auto lowPitch = std::min (anchorPitch, cursor.roundedPitch);
    const auto highPitch = std::max (anchorPitch, cursor.roundedPitch);

    selection.selectedNotes.clear();
    selection.focusNoteId = -1;
    for (const auto& note : context.notes)
    {
        // A note counts when it overlaps the beat range; the 0.001 lets a note starting exactly at
        // the box's right edge count.
        const bool inTime = lowBeat < note.startBeat + note.lengthBeats && highBeat + 0.001 > note.startBeat;
        const bool inPitch = note.noteNumber >= lowPitch && note.noteNumber <= highPitch;
        // Ghosted notes are never box-selected.
        if (note.ghosted || ! inTime || ! inPitch)
            continue;
        selection.selectedNotes.insert (note.id);
        // Focus goes to the first matching note in the order of context.notes.
        if (selection.focusNoteId < 0)
            selection.focusNoteId = note.id;
    }
}

void GamepadInput::deleteSelectedNotes (RollEditContext& context)
{
    auto& selection = context.model.selection;
    // All selected notes go in one transaction, so one undo step restores them.
    if (! selection.selectedNotes.empty())
    {
        {
            NoteStore::Transaction edit (context.store);
            for (const auto id : selection.selectedNotes)
                edit.removeNote (id);
        }
        selection.selectedNotes.clear();
        refreshNotes (context);
    }
    else
        selection.selectedPoints.clear();
    // Focus is cleared in both cases, even when only points were cleared.
    selection.focusNoteId = -1;
}

// Call once per tick; the order matters, because the cursor is moved and snapped before A, the box
// and the following view read it.
void GamepadInput::handle (PianoRollEditor& roll, RollEditContext& context, const GamepadState& s, const ButtonEdges& e)
{
    auto& model = context.model;
    auto& pad = model.gamepad;
    // On disconnect, the controller's modes are reset once and the roll repaints so the cursor
    // disappears.
    if (! s.connected)
    {
        if (pad.controllerInUse)
        {
            pad.controllerInUse = false;
            pad.gamepadEditMode = RollGamepad::cursorMode;
            pad.gamepadBoxActive = false;
            roll.repaint();
        }
        return;
    }

    auto& cursor = model.gamepadCursor;
    // Remembers whether the cursor was showing before this tick, so the tick it fades still
    // repaints.
    const bool shownBefore = pad.controllerInUse && cursor.active;
    const bool active = isActivity (s, e);
    if (active)
        pad.controllerInUse = true;

    // The step follows the current horizontal zoom, so it can change when the right stick zooms.
    const auto step = stepFor (context.geometry.getPixelsPerBeat());
    if (pad.gamepadEditMode == RollGamepad::cursorMode)
        moveCursor (context, s, e, step);
    // Snapping runs every tick, in every mode, so the box, hit tests and follow scrolling all use
    // the snapped beat.
    cursor.snappedBeat = snapToStep (cursor.beat, step);

    // The geometry reads the view: scrolling and zooming show at once.
    if (cursor.active)
        followCursor (context);
    zoomWithRightStick (model.view, s);

    // An A press during a held-A edit is ignored, so it cannot create a second note.
    if (e.aPressed && pad.gamepadEditMode == RollGamepad::cursorMode)
        pressA (roll, context);
    // On the tick A goes down, the press runs first and the hold then counts that tick as one.
    if (s.a)
        holdA (context, e, step);
    if (e.aReleased)
        releaseA (pad);
    if (e.bPressed)
        deleteSelectedNotes (context);
    stepBox (roll, context, s.leftTrigger);

    // X acts as the space key on the roll.
    if (e.xPressed)
        roll.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey, juce::ModifierKeys(), ' '));
    if (e.yPressed && ! model.selection.selectedNotes.empty())
        showQuickNoteMenu (roll);
    // The shoulders step backward and forward through toolCycle.
    if (e.leftShoulderPressed)
        model.tools.currentTool = cycledTool (model.tools.currentTool, -1);
    if (e.rightShoulderPressed)
        model.tools.currentTool = cycledTool (model.tools.currentTool, +1);
    // Notes are refreshed only when undo or redo actually changed something.
    if (e.leftStickPressed && undoLastEdit (context))
        refreshNotes (context);
    if (e.rightStickPressed && redoLastEdit (context))
        refreshNotes (context);

    // A controller lying untouched costs no painting once its cursor has
    // faded; while the cursor shows, it pulses.
    if (active || shownBefore || (pad.controllerInUse && cursor.active) || std::abs (s.rightX) > 0.1f
        || std::abs (s.rightY) > 0.1f)
        roll.repaint();
}
