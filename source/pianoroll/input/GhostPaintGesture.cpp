#include "pianoroll/input/GhostPaintGesture.h"

#include "engine/NoteStore.h"
#include "pianoroll/input/RollEditHelpers.h"

namespace
{
// Paints the note under the pointer (ghosted notes count) unless this stroke
// painted it already; false when nothing changed.
bool paintNoteAt (RollEditContext& c, juce::Point<float> at)
{
    auto& brush = c.model.menus.ghostBrush;
    const auto id = c.hitTests().noteAt (at.x, at.y, false, true);
    if (id < 0 || brush.visited.count (id) > 0)
        return false;
    const auto* note = findRollNote (c.notes, id);
    if (note == nullptr)
        return false;
    if (! brush.decided)
    {
        brush.target = ! note->ghosted;
        brush.decided = true;
    }
    brush.visited.insert (id);
    // The stroke's one undo step comes with its first change.
    const auto undoStep = brush.undoPushed ? NoteStore::UndoStep::none : NoteStore::UndoStep::push;
    brush.undoPushed = true;
    NoteStore::Transaction (c.store, undoStep).setGhosted (id, brush.target);
    refreshNotes (c);
    return true;
}
} // namespace

RollPress GhostPaintGesture::press (RollEditContext& c, const RollPointer& pointer) const
{
    const auto at = pointer.position;
    if (! pointer.rightButton || pointer.clickCount < 2 || at.x < 40.0f || at.y < 70.0f)
        return RollPress::passedOn;
    auto& menus = c.model.menus;
    menus.ghostBrush = {};
    menus.ghostBrush.active = true;
    // The first press of the pair may have asked for the note's menu.
    menus.noteMenuPending = false;
    menus.menuTargetNoteId = -1;
    paintNoteAt (c, at);
    return RollPress::takenAndRepaint;
}

void GhostPaintGesture::drag (RollEditContext& c, const RollPointer& pointer) const
{
    paintNoteAt (c, pointer.position);
}

void GhostPaintGesture::disarm (RollModel& model) const
{
    model.menus.ghostBrush = {};
    model.menus.noteMenuPending = false;
    model.menus.menuTargetNoteId = -1;
}
