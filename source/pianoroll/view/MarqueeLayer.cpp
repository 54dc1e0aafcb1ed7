/*
 * While a box selection is in progress, fills the rectangle between the marquee's two corner
 * points with faint blue and outlines it at 1.5 pixels.
 */
#include "pianoroll/view/MarqueeLayer.h"

void paintMarqueeLayer (juce::Graphics& g, const RollPaintContext& context)
{
    const auto& overlays = context.model.overlays;
    if (! overlays.boxSelecting)
        return;
    const auto box = juce::Rectangle<float> (overlays.marqueeStart, overlays.marqueeEnd);
    g.setColour (juce::Colour (0x2052a0ffu));
    g.fillRect (box);
    g.setColour (juce::Colour (0xaa52a0ffu));
    g.drawRect (box, 1.5f);
}
