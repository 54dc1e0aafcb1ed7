/*
 * Draws the playhead in three passes between the header's bottom and the note area's bottom: a
 * 6-pixel halo at 15% of the design's opacity, a one-pixel line at 90%, and a downward triangle at
 * full opacity.
 */
#include "pianoroll/view/PlayheadLayer.h"

void paintPlayheadLayer (juce::Graphics& g, const RollPaintContext& context)
{
    const auto beat = context.live.playheadBeat;
    // Nothing is drawn while stopped, or when the beat lies before 0 or past the content's last
    // beat.
    if (! context.live.playing || beat < 0.0 || beat > (double) context.model.view.contentBeats)
        return;

    const auto& design = context.model.design;
    const auto colour = juce::Colour (design.playheadColour);
    const auto x = context.geometry.beatToX (beat);
    const auto top = RollView::headerHeight;
    const auto bottom = context.getNoteBottom();

    g.setColour (colour.withAlpha (design.playheadOpacity * 0.15f));
    g.fillRect (x - 3.0f, top, 6.0f, bottom - top);
    g.setColour (colour.withAlpha (design.playheadOpacity * 0.9f));
    g.drawVerticalLine ((int) x, top, bottom);

    juce::Path marker;
    marker.addTriangle (x - 4.0f, top, x + 4.0f, top, x, top + 6.0f);
    g.setColour (colour.withAlpha (design.playheadOpacity));
    g.fillPath (marker);
}
