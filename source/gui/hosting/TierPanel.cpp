/*
 * Shows a SynthListBox in a viewport that scrolls only vertically, below a 28 px title band, and
 * sizes the list to its row count so the viewport can scroll it. setEntries is the way to change
 * rows: it copies the panel colour to the list and reruns the layout.
 */
#include "gui/hosting/TierPanel.h"

#include "editor/Fonts.h"

TierPanel::TierPanel()
{
    // false: the panel owns list as a member, so the viewport must not delete it.
    viewport.setViewedComponent (&list, false);
    viewport.setScrollBarsShown (true, false, false, false);
    viewport.setScrollBarThickness (6);
    addAndMakeVisible (viewport);
}

void TierPanel::setEntries (const juce::Array<SynthEntry>& entries)
{
    list.entries = entries;
    list.colour = colour;
    resized();
    list.repaint();
}

void TierPanel::resized()
{
    viewport.setBounds (0, 28, getWidth(), juce::jmax (0, getHeight() - 28));
    const int rows = list.entries.size();
    // Three rows of height 28 give 30 * 3 + 4 = 94 px. An empty list still gets 20 px. The list is
    // 8 px narrower than the panel, which is more than the 6 px scrollbar.
    list.setSize (getWidth() - 8, juce::jmax (20, (int) (list.rowHeight + 2.0f) * rows + 4));
}

void TierPanel::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    const juce::Rectangle<float> body (0.0f, 26.0f, (float) w, (float) juce::jmax (0, h - 26));
    g.setColour (juce::Colour (0xff0a1018));
    g.fillRoundedRectangle (body, 6.0f);
    g.setColour (colour.withAlpha ((juce::uint8) 31));
    g.drawRoundedRectangle (body, 6.0f, 1.0f);

    const auto titleFont = makeBoldFont (16.0f);
    const float tw = titleFont.getStringWidthFloat (title) + 12.0f;
    g.setColour (colour);
    g.setFont (titleFont);
    g.drawText (title, 4, 0, (int) tw, 24, juce::Justification::centredLeft, true);

    if (warning.isNotEmpty())
    {
        g.setColour (juce::Colour (0xffef4444));
        g.setFont (makeRegularFont (10.0f));
        g.drawText (warning, (int) (tw + 4.0f), 0, w - (int) tw - 60, 24, juce::Justification::centredLeft, true);
    }

    g.setColour (juce::Colour (0xff64748b));
    g.setFont (makeRegularFont (11.0f));
    g.drawText (juce::String (list.entries.size()), w - 50, 0, 44, 24, juce::Justification::centredRight, true);
}
