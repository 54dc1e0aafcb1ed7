/*
 * Draws nothing unless the host has bypassed the plug-in. When it has, the code darkens the whole
 * note area and centres a 280 by 80 px rounded panel on it, holding a bold title line and a
 * smaller hint line.
 */
#include "pianoroll/view/BypassBannerLayer.h"

#include "editor/Fonts.h"

void paintBypassBannerLayer (juce::Graphics& g, const RollPaintContext& context)
{
    if (! context.live.bypassed)
        return;
    const auto area = context.getNoteArea();
    const auto centre = area.getCentre();
    g.setColour (juce::Colour (0xcc0a0a14u));
    g.fillRect (area);
    const juce::Rectangle<float> panel (centre.x - 140.0f, centre.y - 40.0f, 280.0f, 80.0f);
    g.setColour (juce::Colour (0xee1a1a2eu));
    g.fillRoundedRectangle (panel, 12.0f);
    g.setColour (juce::Colour (0x66ff4444u));
    g.drawRoundedRectangle (panel, 12.0f, 1.5f);
    g.setFont (makeBoldFont (22.0f));
    g.setColour (juce::Colour (0xffff6666u));
    // The title and hint rows sit at fixed offsets from the area's centre, so the banner stays
    // centred as the roll resizes.
    g.drawText ("NOCTAVELLE DISABLED", juce::Rectangle<float> (centre.x - 140.0f, centre.y - 28.0f, 280.0f, 28.0f),
                juce::Justification::centred, false);
    g.setFont (makeRegularFont (11.0f));
    g.setColour (juce::Colour (0xbb94a3b8u));
    g.drawText ("Re-enable the plugin in your DAW to resume",
                juce::Rectangle<float> (centre.x - 140.0f, centre.y + 4.0f, 280.0f, 20.0f), juce::Justification::centred,
                false);
}
