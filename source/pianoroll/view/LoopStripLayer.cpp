/*
 * Paints the six-pixel strip between y 64 and 70: a header-coloured band with a dark line along
 * its top, then the play-start marker, then the loop range. Because the range is painted last, its
 * translucent red lies over the marker. Both helpers map beats to x through the one VisibleSpan
 * and skip whatever falls outside it.
 */
#include "pianoroll/view/LoopStripLayer.h"

#include <algorithm>

#include "pianoroll/view/RollColours.h"
#include "pianoroll/view/VisibleSpan.h"

namespace
{
void paintStartMarker (juce::Graphics& g, const RollPaintContext& context, const VisibleSpan& s)
{
    const auto x = s.beatX (context.model.playback.playStartBeat);
    if (! s.isXShown (x))
        return;
    const auto dragging = context.model.overlays.playStartDragging;
    const auto colour = juce::Colour (context.model.design.playheadColour);

    juce::Path triangle;
    // The triangle is 8 pixels wide and points down to y 70 at the play-start x. Its shadow is
    // shifted one pixel each way.
    triangle.addTriangle (x - 4.0f, 63.0f, x + 4.0f, 63.0f, x, 70.0f);
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x59));
    g.fillPath (triangle, juce::AffineTransform::translation (1.0f, 1.0f));
    // While the marker is being dragged, the triangle is brightened and the guide line's alpha
    // rises from 0.1 to 0.3.
    g.setColour (dragging ? colour.brighter (0.3f) : colour);
    g.fillPath (triangle);

    const auto noteBottom = context.getNoteBottom();
    if (noteBottom > RollView::headerHeight)
    {
        g.setColour (colour.withAlpha (dragging ? 0.3f : 0.1f));
        g.drawVerticalLine ((int) x, RollView::headerHeight, noteBottom);
    }
}

void paintLoopRange (juce::Graphics& g, const RollPaintContext& context, const VisibleSpan& s)
{
    const auto& range = context.model.overlays.loopRange;
    // An inactive range, or one whose start is not before its end, draws nothing.
    if (! range.active || ! (range.startBeat < range.endBeat))
        return;
    // The range is clipped to the span between the key strip and the view's right edge. A range
    // starting off to the left begins at keyStripWidth.
    const auto x0 = std::max (RollView::keyStripWidth, s.beatX (range.startBeat));
    const auto x1 = std::min (s.width, s.beatX (range.endBeat));
    if (! (x1 > x0))
        return;
    const auto noteBottom = context.getNoteBottom();
    g.setColour (juce::Colour (0x59ef4444u));
    // A stronger band from y 44 to 70 covers the ruler and the strip, and the note area gets only
    // a faint tint.
    g.fillRect (x0, 44.0f, x1 - x0, 26.0f);
    g.setColour (juce::Colour (0x0fef4444u));
    g.fillRect (x0, RollView::headerHeight, x1 - x0, noteBottom - RollView::headerHeight);
    if (noteBottom > 44.0f)
    {
        g.setColour (juce::Colour (0x80ef4444u));
        g.drawVerticalLine ((int) x0, 44.0f, noteBottom);
        g.drawVerticalLine ((int) x1, 44.0f, noteBottom);
    }
}
} // namespace

void paintLoopStripLayer (juce::Graphics& g, const RollPaintContext& context)
{
    const VisibleSpan s (context);
    const RollColours c (context.theme);

    g.setColour (c.header);
    g.fillRect (RollView::keyStripWidth, 64.0f, s.width - RollView::keyStripWidth, 6.0f);
    if (s.width > RollView::keyStripWidth)
    {
        g.setColour (juce::Colour (0x991e293bu));
        g.drawHorizontalLine (64, RollView::keyStripWidth, s.width);
    }
    paintStartMarker (g, context, s);
    paintLoopRange (g, context, s);
}
