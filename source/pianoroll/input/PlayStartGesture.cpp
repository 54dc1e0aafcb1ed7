/*
 * Moves the play-start marker to the pointer's beat, never below zero, snapped to the grid unless
 * Alt is held.
 */
#include "pianoroll/input/PlayStartGesture.h"

#include "pianoroll/input/RollEditHelpers.h"

void PlayStartGesture::drag (RollEditContext& context, const RollPointer& pointer) const
{
    auto beat = std::max (0.0, context.geometry.xToBeat (pointer.position.x));
    if (! pointer.alt)
        beat = snapBeat (context, beat);
    context.model.playback.playStartBeat = beat;
}
