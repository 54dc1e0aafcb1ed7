/*
 * Runs the Cut tool's line stroke. The press stores the start and current points in the overlays
 * and arms the gesture, each drag moves the end point, and the release cuts along the two points
 * in one transaction before refreshing the notes.
 */
#include "pianoroll/input/CutLineGesture.h"

#include "engine/NoteStore.h"
#include "pianoroll/RollTypes.h"
#include "pianoroll/commands/CutNotes.h"
#include "pianoroll/input/RollEditHelpers.h"

namespace
{
constexpr float shortestCut = 5.0f;

// Unless Alt is held, x is snapped by converting it to a beat, snapping, and converting back; with
// Shift, y goes to its pitch row's position plus half a row height.
juce::Point<float> adjusted (const RollEditContext& context, const RollPointer& pointer)
{
    const auto& geometry = context.geometry;
    auto at = pointer.position;
    if (! pointer.alt)
        at.x = geometry.beatToX (snapBeat (context, geometry.xToBeat (at.x)));
    if (pointer.shift)
        at.y = geometry.pitchToY (geometry.yToPitch (at.y)) + geometry.getRowHeight() / 2.0f;
    return at;
}
} // namespace

RollPress CutLineGesture::press (RollEditContext& context, const RollPointer& pointer) const
{
    // Right presses and double clicks pass on to other gestures.
    if (context.model.tools.currentTool != cutTool || pointer.rightButton || pointer.clickCount > 1)
        return RollPress::passedOn;
    auto& overlays = context.model.overlays;
    overlays.cutLineDragging = true;
    overlays.cutLineStart = overlays.cutLinePos = adjusted (context, pointer);
    return RollPress::takenAndRepaint;
}

void CutLineGesture::drag (RollEditContext& context, const RollPointer& pointer) const
{
    context.model.overlays.cutLinePos = adjusted (context, pointer);
}

void CutLineGesture::release (RollEditContext& context, const RollPointer&) const
{
    const auto& overlays = context.model.overlays;
    const auto start = overlays.cutLineStart;
    const auto end = overlays.cutLinePos;
    // Measured as straight-line distance, so a short diagonal counts the same as a short
    // horizontal line.
    if (start.getDistanceFrom (end) <= shortestCut)
        return;
    {
        NoteStore::Transaction edit (context.store);
        cutNotesAlongLine (edit, context.notes, context.geometry, start.x, start.y, end.x, end.y);
    }
    refreshNotes (context);
}
