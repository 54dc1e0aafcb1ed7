/*
 * Paints feedback for a press on a note's pitch-curve segment, read from the model's segment-edit
 * drag state. While the press is pending, a ring fills as the hold runs toward
 * SegmentMoveGesture's timeout. Once the drag moves, the two pitch points it moves are marked on
 * the note found by id. segmentHoldProgress measures the hold from the armed time to the frame's
 * nowMs and is also exported for other code.
 */
#include "pianoroll/view/SegmentEditLayer.h"

#include <algorithm>

#include "pianoroll/input/SegmentMoveGesture.h"
#include "pianoroll/model/NoteGeometry.h"

namespace
{
const juce::Colour segmentColour (0xff22d3eeu);

// Uses the note index when it was built for this note list, and falls back to a linear search when
// it is stale or misses. Returns null only if no note has the id.
const NoteData* findNote (const RollPaintContext& context, int id)
{
    const auto position = context.noteIndex.holds (context.notes) ? context.noteIndex.find (id) : -1;
    if (position >= 0)
        return &context.notes[(size_t) position];
    for (const auto& note : context.notes)
        if (note.id == id)
            return &note;
    return nullptr;
}

// The ring fills during the second half of the hold, so a quick press and
// drag never flashes it.
void paintHoldRing (juce::Graphics& g, const RollPaintContext& context)
{
    const auto progress = segmentHoldProgress (context);
    if (progress < 0.5f)
        return;
    // q rescales the second half of the hold to 0 .. 1, so progress 0.75 gives q 0.5; it fades
    // both circle and arc in.
    const auto q = (progress - 0.5f) * 2.0f;
    const auto& edit = context.model.drags.segmentEdit;
    // The ring is centred 16 pixels right of and 16 pixels above the press point.
    const auto cx = edit.pressPos.x + 16.0f;
    const auto cy = edit.pressPos.y - 16.0f;
    constexpr float radius = 10.0f;

    g.setColour (juce::Colour (0x55ffffffu).withMultipliedAlpha (q));
    g.drawEllipse (cx - radius, cy - radius, radius * 2.0f, radius * 2.0f, 2.0f);

    // The framework's arcs start at twelve o'clock and run clockwise.
    juce::Path arc;
    // The sweep uses progress, not q, so the arc already covers half a turn when it first shows
    // and closes at the timeout.
    arc.addCentredArc (cx, cy, radius, radius, 0.0f, 0.0f, progress * juce::MathConstants<float>::twoPi, true);
    g.setColour (segmentColour.withAlpha (q));
    g.strokePath (arc, juce::PathStrokeType (2.5f));
}

void paintAnchor (juce::Graphics& g, const NoteGeometry& shape, const NoteData& note, int index)
{
    // Indices outside the note's point list draw nothing.
    if (index < 0 || index >= (int) note.pitchPoints.size())
        return;
    const auto& point = note.pitchPoints[(size_t) index];
    // A faint 16-pixel disc sits under a solid 10-pixel one, both centred on the point's screen
    // position from the note geometry.
    const auto px = shape.pointX (point.t);
    const auto py = shape.pointY (point.v);
    g.setColour (juce::Colour (0x4422d3eeu));
    g.fillEllipse (px - 8.0f, py - 8.0f, 16.0f, 16.0f);
    g.setColour (segmentColour);
    g.fillEllipse (px - 5.0f, py - 5.0f, 10.0f, 10.0f);
}
} // namespace

float segmentHoldProgress (const RollPaintContext& context) noexcept
{
    const auto& edit = context.model.drags.segmentEdit;
    // Both times are in milliseconds. A press held for 40% of holdTimeoutMs reads 0.4, and the
    // clamp keeps earlier or later frames within 0 .. 1.
    const auto held = context.live.nowMs - (double) edit.armedMs;
    return (float) std::clamp (held / (double) SegmentMoveGesture::holdTimeoutMs, 0.0, 1.0);
}

void paintSegmentEditLayer (juce::Graphics& g, const RollPaintContext& context)
{
    const auto& edit = context.model.drags.segmentEdit;
    // A negative note id means no segment press is in progress.
    if (edit.noteId < 0)
        return;
    // A pending press shows only the ring; the anchors appear only once the drag is moving.
    if (edit.pending)
    {
        paintHoldRing (g, context);
        return;
    }
    if (! edit.moving)
        return;
    const auto* note = findNote (context, edit.noteId);
    if (note == nullptr)
        return;
    const NoteGeometry shape (*note, context.geometry);
    paintAnchor (g, shape, *note, edit.indexA);
    paintAnchor (g, shape, *note, edit.indexB);
}
