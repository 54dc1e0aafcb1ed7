/*
 * Stateless painters that each take a Graphics and fixed pixel sizes and draw one piece of a
 * page's frame: the gridded backdrop, the header bar, the title, a tab and the filter tick.
 * Nothing is kept between calls, so a page calls them in paint order, background first, then the
 * header bar, then the title and tabs on top of it.
 */
#include "gui/instruments/PageChrome.h"

#include "editor/Fonts.h"

namespace PageChrome
{
void paintBackground (juce::Graphics& g, float w, float h)
{
    g.fillAll (juce::Colour (0xff0b1120));
    g.setColour (juce::Colour (0x08ffffff));
    // Grid lines every 4 px in both directions; the float counter is cast to int so each line
    // lands on a whole pixel.
    for (float x = 0; x < w; x += 4.0f)
        g.drawVerticalLine ((int) x, 0.0f, h);
    for (float y = 0; y < h; y += 4.0f)
        g.drawHorizontalLine ((int) y, 0.0f, w);
    g.setColour (juce::Colour (0xff1a2540));
    // Two nested outlines 2 px apart, inset so the 2.5 px stroke stays inside the w x h area.
    g.drawRoundedRectangle (1, 1, w - 2, h - 2, 8.0f, 2.5f);
    g.setColour (juce::Colour (0xff0e1830));
    g.drawRoundedRectangle (3, 3, w - 6, h - 6, 6.0f, 1.0f);
}

void paintHeaderBar (juce::Graphics& g, float w)
{
    const juce::Rectangle<float> bar { 8, 4, w - 16, 34 };
    g.setColour (juce::Colour (0xff0a0f1a));
    g.fillRoundedRectangle (bar, 6.0f);
    g.setColour (juce::Colour (0xff1a2540));
    g.drawRoundedRectangle (bar, 6.0f, 1.5f);
}

float paintTitle (juce::Graphics& g, const char* pageName)
{
    const auto bold = makeBoldFont (15.0f);
    g.setFont (bold);
    float x = 20.0f;
    // Three runs drawn end to end, each in its own colour; the page name gets a leading space so
    // it is set off from the product name before it.
    const std::pair<juce::String, juce::uint32> runs[] = { { "Noct", 0xffe2e8f0 }, { "avelle", 0xff22c55e },
                                                           { juce::String (" ") + pageName, 0xff94a3b8 } };
    for (const auto& [text, colour] : runs)
    {
        const float width = bold.getStringWidthFloat (text);
        g.setColour (juce::Colour (colour));
        // The box is 4 px wider than the measured text so the last glyph is not clipped, but x
        // advances only by the true width, so the runs stay touching.
        g.drawText (text, juce::Rectangle<float> (x, 5, width + 4.0f, 32), juce::Justification::centredLeft);
        x += width;
    }
    return x;
}

void paintTab (juce::Graphics& g, juce::Rectangle<float> r, const char* text, bool current)
{
    g.setColour (juce::Colour (current ? 0x3322c55e : 0xff1e293b));
    g.fillRoundedRectangle (r, 3.0f);
    g.setColour (juce::Colour (current ? 0xff22c55e : 0xff475569));
    g.drawRoundedRectangle (r, 3.0f, 1.0f);
    g.setColour (juce::Colour (current ? 0xff22c55e : 0xff64748b));
    g.setFont (current ? makeBoldFont (10.0f) : makeRegularFont (10.0f));
    g.drawText (text, r, juce::Justification::centred);
}

juce::Rectangle<float> paintTick (juce::Graphics& g, juce::Point<float> corner, bool on)
{
    const juce::Rectangle<float> tick { corner.x, corner.y, 13.0f, 13.0f };
    g.setColour (juce::Colour (on ? 0xff22c55e : 0xff2d3a4f));
    g.fillRoundedRectangle (tick, 2.5f);
    g.setColour (juce::Colour (0xff475569));
    g.drawRoundedRectangle (tick, 2.5f, 1.0f);
    if (on)
    {
        juce::Path check;
        check.startNewSubPath (corner.x + 2.5f, corner.y + 6.5f);
        check.lineTo (corner.x + 5.2f, corner.y + 10.0f);
        check.lineTo (corner.x + 10.5f, corner.y + 2.5f);
        g.setColour (juce::Colours::white);
        g.strokePath (check, juce::PathStrokeType (1.5f));
    }
    return tick.expanded (4.0f);
}
} // namespace PageChrome
