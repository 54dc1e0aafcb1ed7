/*
 * Runs the Brush tool's stroke as a press, drag and release that collects (beat, pitch) samples in
 * model.brush and hands them to commitBrushStroke at the release. The press pushes an undo
 * snapshot, starts the sample list and sounds a preview note. Each drag appends a sample once the
 * pointer has moved far enough, and bends the sounding preview by the distance from its note. With
 * the highlight-select modifier the press toggles notes or arms a box select, and no stroke
 * starts. disarm empties the brush state, which makes isArmed false.
 */
#include "pianoroll/input/BrushStrokeGesture.h"

#include <cmath>

#include "engine/NoteStore.h"
#include "pianoroll/RollTypes.h"
#include "pianoroll/input/CommitBrushStroke.h"
#include "pianoroll/input/BoxSelectGesture.h"
#include "pianoroll/input/RollEditHelpers.h"
#include "pianoroll/input/RollPreview.h"
#include "pianoroll/model/RollTimeline.h"

namespace
{
// The row's note number plus the pointer's offset from the row's centre.
double continuousPitch (const RollGeometry& geometry, float y)
{
    // Example: a pointer 2 px off row 60's centre gives 60 plus the fraction pitchDeltaFromDy
    // returns for that offset, not a whole semitone.
    const auto row = geometry.yToPitch (y);
    return row + geometry.pitchDeltaFromDy (y - (geometry.pitchToY (row) + geometry.getRowHeight() / 2.0f));
}
} // namespace

RollPress BrushStrokeGesture::press (RollEditContext& context, const RollPointer& pointer) const
{
    // Double clicks and other tools are left to other gestures.
    if (context.model.tools.currentTool != brushTool || pointer.clickCount > 1)
        return RollPress::passedOn;
    // A non-left press on the Brush tool is used up so that nothing else acts on it, but no stroke
    // starts.
    if (! pointer.leftButton)
        return RollPress::taken;
    if (isHighlightSelectDown (pointer))
        return select (context, pointer);

    // The snapshot comes before any change, so the note committed at the release undoes together
    // with this press.
    context.store.pushUndo();
    auto& brush = context.model.brush;
    brush.active = true;
    const auto pitch = continuousPitch (context.geometry, pointer.position.y);
    brush.samples = { { context.geometry.xToBeat (pointer.position.x), pitch } };
    // The preview sounds the continuous pitch rounded and clamped to 0..127 at velocity 80, so
    // 61.6 sounds 62; drag bends it from there.
    startPreview (context, juce::jlimit (0, 127, (int) std::round (pitch)), 80, 0.0,
                  context.model.expressionDefaults.active());
    return RollPress::takenAndRepaint;
}

// Runs instead of a stroke: no undo snapshot is taken and the brush stays inactive.
RollPress BrushStrokeGesture::select (RollEditContext& context, const RollPointer& pointer)
{
    auto& selection = context.model.selection;
    const auto note = context.hitTests().noteAt (pointer.position.x, pointer.position.y);
    if (note < 0)
    {
        // On empty space the selection is cleared unless Shift is held, and a rubber band for
        // notes (not points) starts.
        if (! pointer.shift)
            selection.selectedNotes.clear();
        BoxSelectGesture::arm (context, pointer, false);
    }
    else if (selection.selectedNotes.count (note) > 0)
    {
        selection.selectedNotes.erase (note);
        // When the deselected note had the focus, the focus moves to the set's first remaining
        // element, or to -1 once the set is empty.
        if (selection.focusNoteId == note)
            selection.focusNoteId = selection.selectedNotes.empty() ? -1 : *selection.selectedNotes.begin();
    }
    else
    {
        selection.selectedNotes.insert (note);
        selection.focusNoteId = note;
    }
    return RollPress::takenAndRepaint;
}

void BrushStrokeGesture::drag (RollEditContext& context, const RollPointer& pointer) const
{
    const auto& geometry = context.geometry;
    autoScrollAtEdges (context.model.view, pointer.position.x, pointer.position.y, geometry.getWidth(),
                       geometry.getHeight(), context.model.lane.getLaneTotalHeight());
    auto& samples = context.model.brush.samples;
    const auto beat = geometry.xToBeat (pointer.position.x);
    auto pitch = continuousPitch (geometry, pointer.position.y);
    // Shift or the right button holds the pitch on the last sample's nearest semitone, so a last
    // pitch of 61.7 keeps the stroke at 62.
    if (! samples.empty() && (pointer.rightButton || pointer.shift))
        pitch = std::round (samples.back().pitch);

    // A sample is added only after moving more than 0.01 beat or 0.05 semitone, so tiny moves
    // don't grow the list; the first sample always goes in.
    if (samples.empty() || std::abs (beat - samples.back().beat) > 0.01 || std::abs (pitch - samples.back().pitch) > 0.05)
        samples.push_back ({ beat, pitch });
    // The bend is relative to the sounding note: 62.3 over a sounding 62 sends a 0.3 semitone
    // difference. Nothing is sent while no preview sounds (-1).
    const auto sounding = context.model.overlays.previewNote;
    if (sounding >= 0)
        sendPreviewWheel (context, pitch - sounding);
}

void BrushStrokeGesture::release (RollEditContext& context, const RollPointer&) const
{
    commitBrushStroke (context);
}

void BrushStrokeGesture::disarm (RollModel& model) const
{
    // Clearing the active flag ends isArmed, so drags stop reaching this gesture.
    model.brush.active = false;
    model.brush.samples.clear();
}
