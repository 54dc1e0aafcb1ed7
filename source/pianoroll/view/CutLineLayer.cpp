/*
 * Draws the Cut tool's stroke from its start point to the pointer as a dashed line, only while a
 * drag is under way and once the stroke is at least 3 px long.
 */
#include "pianoroll/view/CutLineLayer.h"

void paintCutLineLayer (juce::Graphics& g, const RollPaintContext& context)
{
    const auto& overlays = context.model.overlays;
    const juce::Line<float> stroke (overlays.cutLineStart, overlays.cutLinePos);
    if (! overlays.cutLineDragging || stroke.getLength() < 3.0f)
        return;
    const float dashes[] = { 6.0f, 4.0f };
    g.setColour (juce::Colour (0x73ff3333u));
    g.drawDashedLine (stroke, dashes, 2, 1.0f);
}
