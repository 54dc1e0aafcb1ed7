/*
 * Holds the chord ghost hidden for one Stamp press: `pressOnNotes` arms it, each drag and the
 * release move the ghost's position to the pointer, and disarm clears the flag.
 */
#include "pianoroll/input/StampGhostVeil.h"

bool StampGhostVeil::isArmed (const RollModel& model) const
{
    return model.chords.pressOnNotes;
}

void StampGhostVeil::drag (RollEditContext& context, const RollPointer& pointer) const
{
    context.model.chords.mousePosition = pointer.position;
}

void StampGhostVeil::release (RollEditContext& context, const RollPointer& pointer) const
{
    // The ghost shows again where the pointer was let go.
    context.model.chords.mousePosition = pointer.position;
}

void StampGhostVeil::disarm (RollModel& model) const
{
    model.chords.pressOnNotes = false;
}
