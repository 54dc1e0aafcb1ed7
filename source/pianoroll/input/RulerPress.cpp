/*
 * Sorts a press in the strips around the note area. At or right of x 40 and from y 70 down, the
 * press goes on to later regions; on the ruler band, y 44 to 70, it is handled here; any other
 * strip press is taken and does nothing. On the ruler the tool picks between starting a loop range
 * and placing a marker. Each branch only sets drag flags and overlay values in the model.
 */
#include "pianoroll/input/RulerPress.h"

#include "pianoroll/RollTypes.h"
#include "pianoroll/input/RollEditHelpers.h"
#include "pianoroll/model/TimelineEnd.h"

namespace
{
// True for x from 40 px and y in [44, 70); press has already passed on everything at or below 70.
bool isOnRuler (const RollPointer& pointer)
{
    const auto& at = pointer.position;
    return at.x >= 40.0f && at.y >= 44.0f && at.y < 70.0f;
}

// The Select tool draws loop ranges; so does a right press with the tools
// whose right press means something else in the note area.
bool drawsLoopRange (const RollModel& model, const RollPointer& pointer)
{
    const auto tool = model.tools.currentTool;
    if (tool == selectTool)
        return true;
    return pointer.rightButton && (tool == pencilTool || tool == pointTool);
}

void startLoopRange (RollEditContext& context, const RollPointer& pointer)
{
    // Snaps unless Alt, then clamps to beat 0, so a press left of the start anchors at 0; the
    // range begins empty, anchor to anchor.
    auto beat = context.geometry.xToBeat (pointer.position.x);
    if (! pointer.alt)
        beat = snapBeat (context, beat);
    beat = std::max (0.0, beat);
    auto& drags = context.model.timelineDrags;
    drags.loopRangeDragging = true;
    drags.loopRangeAnchor = beat;
    context.model.overlays.loopRange = { true, beat, beat };
}

void placePlayStart (RollEditContext& context, const RollPointer& pointer)
{
    auto beat = std::max (0.0, context.geometry.xToBeat (pointer.position.x));
    if (! pointer.alt)
        beat = snapBeat (context, beat);
    context.model.playback.playStartBeat = beat;
    context.model.overlays.playStartDragging = true;
}
} // namespace

RollPress RulerPress::press (RollEditContext& context, const RollPointer& pointer) const
{
    const auto& at = pointer.position;
    if (at.x >= 40.0f && at.y >= 70.0f)
        return RollPress::passedOn;
    if (! isOnRuler (pointer))
        return RollPress::taken;

    if (drawsLoopRange (context.model, pointer))
    {
        startLoopRange (context, pointer);
        return RollPress::takenAndRepaint;
    }
    // A press within 12 px either side of the timeline end's x grabs the loop-end marker instead
    // of moving play start.
    const auto endBeat = getTimelineEndBeat (context.model.playback, context.notes, false, 0.0);
    if (std::abs (at.x - context.geometry.beatToX (endBeat)) < 12.0f)
        context.model.timelineDrags.loopEndDragging = true;
    else
        placePlayStart (context, pointer);
    return RollPress::takenAndRepaint;
}
