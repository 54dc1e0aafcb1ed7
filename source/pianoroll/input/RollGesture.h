#pragma once

#include "pianoroll/RollEditContext.h"
#include "pianoroll/input/RollPointer.h"

// What a press region did with a press.
enum class RollPress
{
    passedOn,           // not this region's: the next one tests it
    taken,              // handled; the region has repainted or changed nothing
    takenAndRepaint     // handled; the roll repaints once
};

// The cursor a gesture shows while it is armed (from its press to its
// release); none leaves the one the press found.
enum class RollDragCursor
{
    none,
    drag,           // a note, a point, an edge or a camera point is carried
    erase,          // notes under the stroke are erased, or ghosted
    move,           // the selection, or the play-start marker, moves
    draggingHand    // another instance's notes are carried to the roll
};

// One press region of the roll and the gesture it may arm: a panel, a header
// control, a tool's press on the note area. It keeps no state of its own:
// what a press arms lives in the model (so painters can show it), the drag
// carries it, the release commits it and disarms it.
class RollGesture
{
public:
    virtual ~RollGesture() = default;

    virtual RollPress press (RollEditContext& context, const RollPointer& pointer) const = 0;

    // Regions that only take presses are never armed.
    virtual bool isArmed (const RollModel&) const { return false; }
    virtual void drag (RollEditContext&, const RollPointer&) const {}
    // Commits what the gesture did, as one undo step with its press.
    virtual void release (RollEditContext&, const RollPointer&) const {}
    // Forgets the armed record without committing (a release that never came).
    virtual void disarm (RollModel&) const {}
    virtual RollDragCursor dragCursor (const RollModel&) const { return RollDragCursor::none; }
};
