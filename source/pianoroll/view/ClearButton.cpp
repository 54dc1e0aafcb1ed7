/*
 * Draws a small rounded, red-tinted button filling the given area, with its label centred in an
 * 8-point bold font.
 */
#include "pianoroll/view/ClearButton.h"

#include "editor/Fonts.h"

void paintClearButton (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& text)
{
    g.setColour (juce::Colour (0x33ff6666u));
    g.fillRoundedRectangle (area, 3.0f);
    g.setColour (juce::Colour (0xffff6666u));
    g.drawRoundedRectangle (area, 3.0f, 0.5f);
    g.setFont (makeBoldFont (8.0f));
    g.setColour (juce::Colour (0xffff9999u));
    g.drawText (text, area, juce::Justification::centred, false);
}
