/*
 * Handles a middle-button press by what lies under it. A pitch point comes first, then a pitch
 * segment, then an LFO segment; anywhere else the press goes to the view drag. Every middle press
 * is taken, so no other gesture sees it.
 */
#include "pianoroll/input/MiddleButtonPress.h"

#include "pianoroll/input/HandleDragGesture.h"
#include "pianoroll/input/SegmentBendGesture.h"
#include "pianoroll/input/ViewDragGesture.h"

RollPress MiddleButtonPress::press (RollEditContext& context, const RollPointer& pointer) const
{
    if (! pointer.middleButton)
        return RollPress::passedOn;

    const auto hits = context.hitTests();
    const auto x = pointer.position.x;
    const auto y = pointer.position.y;
    if (const auto point = hits.pitchPointAt (x, y); ! point.isNone())
    {
        HandleDragGesture::clearOrPull (context, pointer, point);
        return RollPress::takenAndRepaint;
    }

    auto segment = hits.pitchSegmentAt (x, y);
    if (segment.isNone())
        segment = hits.lfoSegmentAt (x, y);
    // Off the curves the middle button pans the view: the view drag's own press.
    if (segment.isNone())
    {
        ViewDragGesture::start (context, pointer);
        // Panning starts with taken rather than takenAndRepaint, so this press requests no
        // repaint.
        return RollPress::taken;
    }

    // The stored middle-click record is handed over so bendOrStraighten can tell a repeated press
    // from a first one.
    SegmentBendGesture::bendOrStraighten (context, pointer, segment, context.model.drags.middleClick, true);
    return RollPress::takenAndRepaint;
}
