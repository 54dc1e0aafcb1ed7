/*
 * Handles the Stamp tool in the note area. A press on empty space starts a stamp drag from the
 * snapped beat and the row under the pointer, and the release commits a chord whose length comes
 * from where the pointer was let go. A press on a note selects it or picks it up to move; with the
 * highlight-select modifier, presses toggle notes or start a rubber band instead. Each handled
 * press records the pointer and the pressOnNotes flag in the model's chord state, and drag only
 * updates the pointer. Without chord services every press passes on.
 */
#include "pianoroll/input/StampGesture.h"

#include <algorithm>

#include "pianoroll/RollTypes.h"
#include "pianoroll/commands/StampChord.h"
#include "pianoroll/input/BoxSelectGesture.h"
#include "pianoroll/input/DefaultExpression.h"
#include "pianoroll/input/NoteMoveGesture.h"
#include "pianoroll/input/SelectionMoveGesture.h"
#include "pianoroll/input/RollChordServices.h"
#include "pianoroll/model/GridSnap.h"
#include "settings/KeyBindings.h"

namespace
{
// True below the header, right of the key strip and above the lanes at the bottom of the roll.
bool inNoteArea (const RollEditContext& context, juce::Point<float> p)
{
    return p.x >= RollView::keyStripWidth && p.y >= RollView::headerHeight
           && p.y < (float) context.geometry.getHeight() - (float) context.model.lane.getLaneTotalHeight();
}

// Takes the note out of the selection; a focus note hands the focus to the
// lowest id still selected.
void deselect (RollSelection& selection, int id)
{
    selection.selectedNotes.erase (id);
    // With nothing left selected the focus becomes -1.
    if (selection.focusNoteId == id)
        selection.focusNoteId = selection.selectedNotes.empty() ? -1 : *selection.selectedNotes.begin();
}

// A selected note is removed. An unselected one is added and takes the focus; with addFocusToo the
// old focus note joins the selection first, so Shift-clicks grow a selection from the focused
// note.
void toggleWithFocus (RollSelection& selection, int id, bool addFocusToo)
{
    if (selection.selectedNotes.count (id) > 0)
    {
        deselect (selection, id);
        return;
    }
    if (addFocusToo && selection.focusNoteId >= 0)
        selection.selectedNotes.insert (selection.focusNoteId);
    selection.selectedNotes.insert (id);
    selection.focusNoteId = id;
}
} // namespace

RollPress StampGesture::press (RollEditContext& context, const RollPointer& pointer) const
{
    auto& model = context.model;
    // Only single left presses with the Stamp tool inside the note area are handled; a press with
    // the right button also down passes on.
    if (context.chordServices == nullptr || model.tools.currentTool != stampTool || ! pointer.leftButton
        || pointer.rightButton || pointer.clickCount > 1 || ! inNoteArea (context, pointer.position))
        return RollPress::passedOn;

    auto& chords = model.chords;
    auto& selection = model.selection;
    const auto hits = context.hitTests();
    chords.mousePosition = pointer.position;

    // A click without a drag places a chord as long as the focus note.
    const auto focus = std::find_if (context.notes.begin(), context.notes.end(),
                                     [&selection] (const NoteData& note) { return note.id == selection.focusNoteId; });
    // Only when the focus id still names a note; a stale focus leaves the default length as it
    // was.
    if (selection.focusNoteId >= 0 && focus != context.notes.end())
        chords.settings.defaultLength = focus->lengthBeats;

    const auto x = pointer.position.x, y = pointer.position.y;
    const auto n = hits.noteAt (x, y);
    // The binding is checked against the press's Ctrl, Alt and Shift; when it matches, the press
    // never stamps or moves notes.
    const bool highlightSelect = getKeyBindings().isModifierDown (ModifierAction::highlightSelect,
                                                                 { pointer.ctrl, pointer.alt, pointer.shift });
    if (highlightSelect)
    {
        if (n < 0)
        {
            // Off a note, the rubber band replaces the selection unless Shift is also down.
            if (! pointer.shift)
                selection.selectedNotes.clear();
            BoxSelectGesture::arm (context, pointer, false);
        }
        else
        {
            toggleWithFocus (selection, n, false);
        }
        chords.pressOnNotes = true;
        return RollPress::takenAndRepaint;
    }

    if (n < 0)
    {
        // The start beat snaps to the grid for the current zoom, in triplets if set, is never
        // negative and ignores Alt; the chord's root is the row under the pointer.
        const auto beat = snapBeatToGridNonNegative (context.geometry.xToBeat (x), context.geometry.getPixelsPerBeat(),
                                                     model.tools.tripletGrid);
        chords.dragStartBeat = beat;
        chords.dragRoot = context.geometry.yToPitch (y);
        chords.stampDragging = true;
        chords.pressOnNotes = false;
        return RollPress::takenAndRepaint;
    }

    chords.pressOnNotes = true;
    // Shift toggles the note, bringing the focus note along when adding, and arms no move.
    if (pointer.shift)
    {
        toggleWithFocus (selection, n, true);
        return RollPress::takenAndRepaint;
    }
    // A note of a wider selection carries the selection; any other note is
    // taken alone. Neither sounds: the Stamp tool previews chords, not notes.
    selection.focusNoteId = n;
    if (selection.selectedNotes.size() > 1 && selection.selectedNotes.count (n) > 0)
    {
        SelectionMoveGesture::arm (context, pointer);
        return RollPress::takenAndRepaint;
    }
    // Outside a wider selection the note becomes the whole selection before its single note move
    // is armed.
    selection.selectedNotes = { n };
    NoteMoveGesture::arm (context, pointer, n, false);
    return RollPress::takenAndRepaint;
}

bool StampGesture::isArmed (const RollModel& model) const
{
    return model.chords.stampDragging;
}

void StampGesture::drag (RollEditContext& context, const RollPointer& pointer) const
{
    context.model.chords.mousePosition = pointer.position;
}

void StampGesture::release (RollEditContext& context, const RollPointer& pointer) const
{
    auto& chords = context.model.chords;
    // A tool change during the drag commits nothing here.
    if (! chords.stampDragging || context.model.tools.currentTool != stampTool)
        return;
    // Cleared before committing, so a second release finds nothing to commit; each added note gets
    // the default expression inside the commit's transaction.
    chords.stampDragging = false;
    const auto length = stampLengthForRelease (context.model, context.geometry, pointer.position.x);
    commitStampChord (context.model, context.store, chords.dragRoot, chords.dragStartBeat, length,
                      [&context] (NoteStore::Transaction& edit, int id) { applyDefaultExpression (edit, context.model, id); });
}

void StampGesture::disarm (RollModel& model) const
{
    model.chords.stampDragging = false;
}
