/*
 * Draws a running sprite along the focused note's pitch curve while playback is inside that note.
 * runnersNote chooses the note, or none. paintRunnerLayer turns the playhead's fraction through
 * the note into a foot position on the curve, and the curve's local slope into a lean. It picks
 * the animation frame from the tempo and the beat, then draws a faint, larger halo and the sprite,
 * clipped to the note area.
 */
#include "pianoroll/view/RunnerLayer.h"

#include <algorithm>
#include <cmath>

#include "pianoroll/view/RollColours.h"
#include "pianoroll/view/RunnerSprite.h"

namespace
{
const NoteData* runnersNote (const RollPaintContext& context)
{
    const auto focus = context.model.selection.focusNoteId;
    // No runner unless the runner is switched on, playback is running and a note has focus.
    if (! context.model.design.runnerVisible || ! context.live.playing || focus < 0)
        return nullptr;
    for (const auto& note : context.notes)
        if (note.id == focus)
        {
            const auto beat = context.live.playheadBeat;
            // Both ends of the note are inclusive.
            const bool under = note.startBeat <= beat && beat <= note.startBeat + note.lengthBeats;
            // A positive length is required because the position below divides by it.
            return under && ! note.pitchPoints.empty() && note.lengthBeats > 0.0 ? &note : nullptr;
        }
    return nullptr;
}

// The frame scaled to `scale` x size, moved so its bottom centre (the feet)
// lands on the origin (`lift` x size above it for the larger halo), then
// leant and placed.
void drawFrame (juce::Graphics& g, const juce::Image& frame, float size, float scale, float lift, juce::Point<float> feet,
                float angle)
{
    // The sprite is scaled, moved so its feet reach the origin, rotated about the feet, and then
    // placed at `feet`.
    const auto transform = juce::AffineTransform::scale (scale * size / 64.0f)
                               .translated (-scale * size / 2.0f, -(scale - lift) * size)
                               .rotated (angle)
                               .translated (feet);
    g.drawImageTransformed (frame, transform);
}
} // namespace

void paintRunnerLayer (juce::Graphics& g, const RollPaintContext& context)
{
    const auto* note = runnersNote (context);
    if (note == nullptr)
        return;
    // A function-local static, created on the first call and shared by every later call.
    static RunnerSprite sprite;
    const auto tint = note->hasColour ? juce::Colour (note->colA) : RollColours (context.theme).accent;
    const auto& frames = sprite.getTintedFrames (tint);
    if (frames.empty())
        return;

    const auto& geometry = context.geometry;
    const auto beat = context.live.playheadBeat;
    // The fraction of the note played. Example: start 4, length 2 and playhead 5 give 0.5.
    const auto u = std::clamp ((beat - note->startBeat) / note->lengthBeats, 0.0, 1.0);
    const auto rowHeight = geometry.getRowHeight();
    const auto rowCentre = geometry.pitchToY (note->noteNumber) + rowHeight / 2.0f;
    // The feet are lifted off the row's centre by the pitch offset, in rows.
    const juce::Point<float> feet { geometry.beatToX (beat), rowCentre - (float) note->pitchOffsetAt (u) * rowHeight };
    // The slope is sampled 0.005 of the note either side, and the sampling is clamped at the
    // note's ends.
    const auto u0 = std::clamp (u - 0.005, 0.0, 1.0), u1 = std::clamp (u + 0.005, 0.0, 1.0);
    const auto width = (float) note->lengthBeats * geometry.getPixelsPerBeat();
    // The angle of the curve in pixels, negated in y because screen y grows downward.
    const auto angle = std::atan2 (-(float) (note->pitchOffsetAt (u1) - note->pitchOffsetAt (u0)) * rowHeight,
                                   (float) (u1 - u0) * width);
    const auto& frame = frames[(size_t) RunnerSprite::frameAt (context.live.tempo, beat)];
    // 2.5 rows tall, but never under 28 pixels.
    const auto size = std::max (2.5f * rowHeight, 28.0f);

    juce::Graphics::ScopedSaveState saved (g);
    // Clipped to below the 70-pixel header and right of the 40-pixel strip, down to the note
    // area's bottom.
    g.reduceClipRegion (40, 70, geometry.getWidth() - 40, (int) context.getNoteBottom() - 70);
    g.setOpacity (0.3f);
    // The halo is drawn first, 15% larger at 30% opacity, so the sprite covers its middle.
    drawFrame (g, frame, size, 1.15f, 0.075f, feet, angle);
    g.setOpacity (1.0f);
    drawFrame (g, frame, size, 1.0f, 0.0f, feet, angle);
}
