/*
 * Updates the loop range on each drag from the stored anchor beat and the pointer's beat. On
 * release, a non-empty range sets the play start and selects the notes that overlap it.
 */
#include "pianoroll/input/LoopRangeGesture.h"

#include "pianoroll/input/RollEditHelpers.h"

void LoopRangeGesture::drag (RollEditContext& context, const RollPointer& pointer) const
{
    auto beat = context.geometry.xToBeat (pointer.position.x);
    if (! pointer.alt)
        beat = snapBeat (context, beat);
    // The beat is clamped after snapping, so a drag left of zero stops at beat 0.
    beat = std::max (0.0, beat);
    const auto anchor = context.model.timelineDrags.loopRangeAnchor;
    // min and max let the range be drawn either way from the anchor.
    context.model.overlays.loopRange = { true, std::min (beat, anchor), std::max (beat, anchor) };
}

void LoopRangeGesture::release (RollEditContext& context, const RollPointer&) const
{
    auto& model = context.model;
    const auto range = model.overlays.loopRange;
    // An empty or inactive range changes neither the play start nor the selection.
    if (! range.active || range.startBeat >= range.endBeat)
        return;
    model.playback.playStartBeat = range.startBeat;
    auto& selection = model.selection;
    selection.selectedNotes.clear();
    selection.focusNoteId = -1;
    for (const auto& note : context.notes)
    {
        // A note overlaps the half-open range when it starts before the range end and ends after
        // its start. With a range of 4 to 8, a note at 3 lasting 1.5 ends at 4.5 and is selected;
        // a note at 8 is not.
        if (note.startBeat < range.endBeat && note.startBeat + note.lengthBeats > range.startBeat)
        {
            selection.selectedNotes.insert (note.id);
            // The first overlapping note in context.notes order becomes the focus.
            if (selection.focusNoteId < 0)
                selection.focusNoteId = note.id;
        }
    }
}
