/*
 * Drives a rubber-band selection in the roll. Arm records the start as a screen position and also
 * as beat and pitch. Drag scrolls at the edges and redraws the band from that content position.
 * Release selects notes, or pitch points, inside the band, adding to the selection when shift is
 * held. Disarm clears the flags. All state lives in the model's overlays and drags.
 */
#include "pianoroll/input/BoxSelectGesture.h"

#include "pianoroll/RollTypes.h"
#include "pianoroll/model/NoteGeometry.h"
#include "pianoroll/model/RollTimeline.h"

namespace
{
// Where the band's start lies now, from its place in the content.
juce::Point<float> startInPixels (const RollEditContext& context)
{
    const auto& drags = context.model.drags;
    // The start is held in beats and pitch, so after an auto-scroll the band's corner stays on the
    // same content; the pitch is cut to a whole row.
    return { context.geometry.beatToX (drags.boxStartBeat), context.geometry.pitchToY ((int) drags.boxStartPitch) };
}

void selectPointsIn (RollEditContext& context, juce::Rectangle<float> box, bool adding)
{
    auto& selection = context.model.selection;
    if (! adding)
        selection.selectedPoints.clear();
    // Each point's screen position comes from its note's geometry. Points on the band's edges
    // count as inside.
    for (const auto& note : context.notes)
    {
        const NoteGeometry shape (note, context.geometry);
        for (int i = 0; i < (int) note.pitchPoints.size(); ++i)
        {
            const auto& point = note.pitchPoints[(size_t) i];
            const juce::Point<float> at { shape.pointX (point.t), shape.pointY (point.v) };
            if (at.x >= box.getX() && at.x <= box.getRight() && at.y >= box.getY() && at.y <= box.getBottom())
                selection.selectedPoints.insert ({ note.id, i });
        }
    }
}
} // namespace

void BoxSelectGesture::arm (RollEditContext& context, const RollPointer& pointer, bool selectsPoints)
{
    auto& model = context.model;
    model.overlays.boxSelecting = true;
    model.overlays.marqueeStart = model.overlays.marqueeEnd = pointer.position;
    model.drags.boxSelectsPoints = selectsPoints;
    model.drags.boxStartBeat = context.geometry.xToBeat (pointer.position.x);
    model.drags.boxStartPitch = context.geometry.yToPitch (pointer.position.y);
}

bool BoxSelectGesture::isArmed (const RollModel& model) const
{
    return model.overlays.boxSelecting;
}

void BoxSelectGesture::drag (RollEditContext& context, const RollPointer& pointer) const
{
    auto& overlays = context.model.overlays;
    autoScrollAtEdges (context.model.view, pointer.position.x, pointer.position.y, context.geometry.getWidth(),
                       context.geometry.getHeight(), context.model.lane.getLaneTotalHeight());
    overlays.marqueeStart = startInPixels (context);
    overlays.marqueeEnd = pointer.position;
}

void BoxSelectGesture::release (RollEditContext& context, const RollPointer& pointer) const
{
    auto& model = context.model;
    const auto start = startInPixels (context);
    model.overlays.marqueeStart = start;
    // The end is the last drag position, not the release pointer.
    const auto end = model.overlays.marqueeEnd;
    if (model.drags.boxSelectsPoints)
    {
        // Built from two corners, so a band dragged up or left selects the same as one dragged
        // down or right.
        selectPointsIn (context, juce::Rectangle<float> (start, end), pointer.shift);
        return;
    }
    model.selection.selectNotesInRect (context.notes, context.geometry, start.x, start.y, end.x, end.y, pointer.shift);
    // With the pencil tool, a non-empty note selection also turns on the selection box.
    if (model.tools.currentTool == pencilTool && ! model.selection.selectedNotes.empty())
        model.overlays.selectionBoxActive = true;
}

void BoxSelectGesture::disarm (RollModel& model) const
{
    model.overlays.boxSelecting = false;
    model.drags.boxSelectsPoints = false;
}
