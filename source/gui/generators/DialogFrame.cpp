/*
 * Shared drawing and hit-test helpers that dialogs call from their paint and mouse handlers; each
 * works only from its arguments, and QuickValueRow holds no more than one area. That row derives
 * its six cells from the area in one place, so painting and hit testing always agree. Both use
 * paintedControlContains, whose half-open test keeps a border pixel from belonging to two
 * neighbours.
 */
#include "gui/generators/DialogFrame.h"

#include <cmath>

#include "editor/Fonts.h"

juce::String formatBeatDuration (double beats, double tempo)
{
    // Beats become milliseconds at the given tempo, so 0.25 beats at 120 bpm is 125 ms. Values of
    // 999.5 ms and up go to seconds, so 999.6 ms reads 1.0s rather than a rounded 1000ms.
    const double ms = 60.0 / tempo * beats * 1000.0;
    if (ms < 999.5)
        return juce::String ((long long) std::round (ms)) + "ms";
    const double sec = ms / 1000.0;
    if (sec >= 10.0)
        return juce::String (sec, 1) + "s";
    auto text = juce::String (sec, 2);
    // Trailing zeros are trimmed but never below three characters: 1.50 becomes 1.5 and 2.00 stops
    // at 2.0.
    while (text.length() > 3 && text.endsWithChar ('0'))
        text = text.dropLastCharacters (1);
    return text + "s";
}

bool paintedControlContains (juce::Rectangle<float> area, juce::Point<int> mouse) noexcept
{
    const auto x = (float) mouse.x, y = (float) mouse.y;
    return area.getX() <= x && x < area.getRight() && area.getY() <= y && y < area.getBottom();
}

void drawSelectionPill (juce::Graphics& g, juce::Rectangle<float> area, bool selected, const juce::String& text)
{
    g.setColour (juce::Colour (selected ? 0x4022c55eu : 0xff1e293bu));
    g.fillRoundedRectangle (area, 5.0f);
    g.setColour (juce::Colour (selected ? 0xff22c55eu : 0xff334155u));
    g.drawRoundedRectangle (area, 5.0f, selected ? 1.5f : 1.0f);
    g.setFont (selected ? makeBoldFont (13.0f) : makeRegularFont (13.0f));
    g.setColour (juce::Colour (selected ? 0xff22c55eu : 0xff94a3b8u));
    g.drawText (text, area, juce::Justification::centred);
}

void drawAccentPill (juce::Graphics& g, juce::Rectangle<float> area, bool selected, const juce::String& text, juce::Colour accent)
{
    g.setColour (selected ? accent.withAlpha ((juce::uint8) 0x40) : juce::Colour (0xff1e293b));
    g.fillRoundedRectangle (area, 4.0f);
    g.setColour (selected ? accent : juce::Colour (0xff334155));
    g.drawRoundedRectangle (area, 4.0f, 1.0f);
    g.setFont (makeRegularFont (13.0f));
    g.setColour (selected ? accent : juce::Colour (0xff64748b));
    g.drawText (text, area, juce::Justification::centred);
}

void drawDialogPanel (juce::Graphics& g, int width, int height, bool large, const juce::String& title,
                      const juce::String& hint, juce::Colour hintColour)
{
    const auto w = (float) width, h = (float) height;
    g.setColour (juce::Colour (0xe00f172a));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 12.0f);
    g.setColour (juce::Colour (0xff334155));
    g.drawRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, 12.0f, large ? 1.5f : 1.0f);
    // The large layout widens the margin and grows the title, hint, grip dots and outline; the
    // grip is three columns of two dots at the top right, 10 or 8 pixels apart.
    const float margin = large ? 14.0f : 12.0f;
    g.setColour (juce::Colours::white);
    g.setFont (makeBoldFont (20.0f));
    g.drawText (title, juce::Rectangle<float> (margin, 10.0f, w - 2 * margin, large ? 28.0f : 26.0f), juce::Justification::centredLeft);
    g.setColour (juce::Colour (0x40ffffff));
    const float dot = large ? 4.0f : 3.0f, step = large ? 10.0f : 8.0f, left = w - (large ? 44.0f : 36.0f);
    for (int k = 0; k < 3; ++k)
        for (float y : { 14.0f, large ? 22.0f : 20.0f })
            g.fillEllipse (left + step * (float) k, y, dot, dot);
    g.setColour (hintColour);
    g.setFont (makeRegularFont (large ? 13.0f : 10.0f));
    g.drawText (hint, juce::Rectangle<float> (margin, large ? 36.0f : 34.0f, w - 2 * margin, large ? 18.0f : 14.0f), juce::Justification::centredLeft);
}

void drawSeparator (juce::Graphics& g, int width, float y)
{
    // Panels 24 pixels wide or less get no rules, which keeps the width - 24 below positive; the
    // two 1-pixel rules sit 2 pixels apart.
    if (width - 12 <= 12)
        return;
    g.setColour (juce::Colour (0x3322c55e));
    g.fillRect (12.0f, y, (float) width - 24.0f, 1.0f);
    g.fillRect (12.0f, y + 2.0f, (float) width - 24.0f, 1.0f);
}

juce::Rectangle<float> QuickValueRow::cell (int index) const noexcept
{
    // Six cells share the width with five 3-pixel gaps: an area 315 wide gives cells of 50, and
    // cell 2 starts 106 pixels in.
    const float c = (area.getWidth() - 15.0f) / 6.0f;
    return { area.getX() + (float) index * (c + 3.0f), area.getY(), c, area.getHeight() };
}

int QuickValueRow::hitTest (juce::Point<int> mouse) const noexcept
{
    // Points in the 3-pixel gaps belong to no cell and also return -1.
    if (isEmpty())
        return -1;
    for (int i = 0; i < 6; ++i)
        if (paintedControlContains (cell (i), mouse))
            return i;
    return -1;
}

void QuickValueRow::paint (juce::Graphics& g, const std::array<juce::String, 6>& labels, int selectedCell) const
{
    if (isEmpty())
        return;
    for (int i = 0; i < 6; ++i)
    {
        // A selectedCell of -1, or any value outside 0 to 5, highlights nothing.
        const bool selected = i == selectedCell;
        const auto r = cell (i);
        g.setColour (juce::Colour (selected ? 0x4022c55eu : 0xff1e293bu));
        g.fillRoundedRectangle (r, 5.0f);
        g.setColour (juce::Colour (selected ? 0xff22c55eu : 0xff334155u));
        g.drawRoundedRectangle (r, 5.0f, selected ? 1.5f : 1.0f);
        g.setFont (selected ? makeBoldFont (12.0f) : makeRegularFont (12.0f));
        g.setColour (juce::Colour (selected ? 0xff22c55eu : 0xff94a3b8u));
        g.drawText (labels[(size_t) i], r, juce::Justification::centred);
    }
}
