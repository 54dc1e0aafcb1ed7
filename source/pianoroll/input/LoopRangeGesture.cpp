#include "pianoroll/input/LoopRangeGesture.h"

#include "pianoroll/input/RollEditHelpers.h"

void LoopRangeGesture::drag (RollEditContext& context, const RollPointer& pointer) const
{
    auto beat = context.geometry.xToBeat (pointer.position.x);
    if (! pointer.alt)
        beat = snapBeat (context, beat);
    beat = std::max (0.0, beat);
    const auto anchor = context.model.timelineDrags.loopRangeAnchor;
    context.model.overlays.loopRange = { true, std::min (beat, anchor), std::max (beat, anchor) };
}
