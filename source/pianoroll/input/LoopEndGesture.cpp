/*
 * Moves the loop end to the pointer's beat, clamped between beat 1 and the beat at the roll's
 * right edge and snapped unless Alt is held. It then marks the loop end as manual.
 */
#include "pianoroll/input/LoopEndGesture.h"

#include "pianoroll/input/RollEditHelpers.h"

void LoopEndGesture::drag (RollEditContext& context, const RollPointer& pointer) const
{
    const auto& geometry = context.geometry;
    auto beat = std::min (std::max (geometry.xToBeat (pointer.position.x), 1.0),
                          geometry.xToBeat ((float) geometry.getWidth()));
    if (! pointer.alt)
        beat = snapBeat (context, beat);
    auto& playback = context.model.playback;
    playback.loopEndBeat = beat;
    playback.loopEndManual = true;
}
