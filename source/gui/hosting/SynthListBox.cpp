/*
 * Lays out a synth list as rows of fixed pitch, paints only the rows the clip reaches, and maps
 * pointer positions back to rows with the same pitch that rowTop uses. Painting records each row's
 * "?" circle in guideButtons, and mouseUp tests that map to tell a guide click from a row click.
 * Hover changes repaint the list and set a tooltip from the entry's guide.
 */
#include "gui/hosting/SynthListBox.h"

#include "editor/Fonts.h"

namespace
{
bool containsAny (const juce::String& lower, std::initializer_list<const char*> words)
{
    for (auto* word : words)
        if (lower.contains (word))
            return true;
    return false;
}
} // namespace

int SynthListBox::rowAt (float y) const
{
    // With rowHeight 28 the pitch is 30, so y = 35 gives 33 / 30 = 1.1, which is row 1.
    const int row = (int) ((y - 2.0f) / (rowHeight + 2.0f));
    // The cast truncates toward zero, so the gap above row 0 counts as row 0;
    // anything above that is below zero before the cast.
    if (y - 2.0f <= -(rowHeight + 2.0f))
        return -1;
    // Space below the last entry of a short list counts as no row.
    return row >= 0 && row < entries.size() ? row : -1;
}

juce::Colour SynthListBox::badgeColourFor (const juce::String& guide)
{
    const auto lower = guide.toLowerCase();
    if (guide.isEmpty())
        return juce::Colour (0xff64748b);
    // The checks run in order and the first match wins. A guide naming an effect plugin is blue
    // even if it also says "not supported", and one saying both "no mpe" and "ready" is red. Text
    // that matches no group is amber.
    if (lower.contains ("effect plugin"))
        return juce::Colour (0xff38bdf8);
    if (containsAny (lower, { "no mpe", "not supported", "basic midi only" }))
        return juce::Colour (0xffef4444);
    if (containsAny (lower, { "ready", "out of the box", "mpe presets" }))
        return juce::Colour (0xff22c55e);
    return juce::Colour (0xfff59e0b);
}

juce::String SynthListBox::unknownGuideFor (const juce::String& name)
{
    return name + " may or may not be MPE compatible.\nPlease refer to " + name
           + "'s documentation for MPE setup instructions.";
}

// Only the rows the clip reaches: with many thousand synths, measuring and
// drawing every name froze the page at each hover. A row keeps the "?" of
// its last painting, so a repaint of part of the list leaves the other
// visible rows' circles where they are.
void SynthListBox::paint (juce::Graphics& g)
{
    // Drops the circles of rows past the end after the list shrank, so mouseUp cannot report a
    // guide for a row that no longer exists.
    guideButtons.erase (guideButtons.lower_bound (entries.size()), guideButtons.end());
    const auto clip = g.getClipBounds();
    const float pitch = rowHeight + 2.0f;
    // A clip starting at y 65 with pitch 30 gives first row 63 / 30 = 2. With no entries, last is
    // -1 and nothing is drawn.
    const int first = juce::jmax (0, (int) (((float) clip.getY() - 2.0f) / pitch));
    const int last = juce::jmin (entries.size() - 1, (int) (((float) clip.getBottom() - 2.0f) / pitch));
    for (int i = first; i <= last; ++i)
        paintRow (g, i);
}

void SynthListBox::paintRow (juce::Graphics& g, int i)
{
    const auto& entry = entries.getReference (i);
    const float w = (float) getWidth();
    const float y = rowTop (i), h = rowHeight;
    const bool hovered = i == hoveredRow;

    if (hovered)
    {
        g.setColour (juce::Colour (0xff18283d));
        g.fillRoundedRectangle (2.0f, y, w - 4.0f, h, 4.0f);
    }
    g.setColour (colour.withAlpha (hovered ? 0.9f : 0.4f));
    g.fillRoundedRectangle (4.0f, y + 4.0f, 3.0f, h - 8.0f, 1.5f);

    const auto nameFont = makeBoldFont (nameFontSize);
    g.setColour (juce::Colour (0xffe2e8f0));
    g.setFont (nameFont);
    g.drawText (entry.name, 14, (int) y, (int) (w - 18.0f), (int) h, juce::Justification::centredLeft, true);
    const float nw = nameFont.getStringWidthFloat (entry.name);

    const auto badge = badgeColourFor (entry.guide);
    const juce::Rectangle<float> circle (14.0f + nw + 6.0f, y + (h - 18.0f) * 0.5f, 18.0f, 18.0f);
    g.setColour (badge.withAlpha (hovered ? 0.7f : 0.25f));
    g.fillEllipse (circle);
    g.setColour (badge.withAlpha (hovered ? 1.0f : 0.6f));
    g.drawEllipse (circle, 1.0f);
    g.setColour (juce::Colours::white.withAlpha (hovered ? 1.0f : 0.7f));
    g.setFont (makeBoldFont (12.0f));
    g.drawText ("?", (int) circle.getX(), (int) circle.getY(), 18, 18, juce::Justification::centred, true);
    guideButtons[i] = circle;

    // A name containing this word gets an amber tag that starts 6 px past the right edge of its
    // circle.
    if (entry.name.contains ("Noctavelle"))
    {
        g.setColour (juce::Colour (0xfff59e0b));
        g.setFont (makeBoldFont (9.0f));
        g.drawText ("WORK IN PROGRESS", (int) (circle.getX() + 24.0f), (int) y, 100, (int) h,
                    juce::Justification::centredLeft, true);
    }
}

void SynthListBox::mouseMove (const juce::MouseEvent& e)
{
    const int row = rowAt (e.position.y);
    if (row != hoveredRow)
    {
        hoveredRow = row;
        repaint();
    }
    setMouseCursor (row >= 0 ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    // A row without a guide clears the tooltip instead of showing the bare prefix.
    const bool hasGuide = row >= 0 && entries.getReference (row).guide.isNotEmpty();
    setTooltip (hasGuide ? "MPE Guide: " + entries.getReference (row).guide : juce::String());
}

void SynthListBox::mouseExit (const juce::MouseEvent&)
{
    if (hoveredRow >= 0)
    {
        hoveredRow = -1;
        repaint();
    }
    setTooltip ({});
}

void SynthListBox::mouseUp (const juce::MouseEvent& e)
{
    const int row = rowAt (e.position.y);
    if (row < 0)
        return;
    const auto entry = entries[row];

    // The hit area grows by 4 px on each side. A row whose circle was never painted falls through
    // to selection.
    if (auto found = guideButtons.find (row); found != guideButtons.end()
                                               && found->second.expanded (4.0f).contains (e.position))
    {
        // A row with no guide reports the generic text built from its name, so onGuide gets a
        // non-empty guide.
        const auto guide = entry.guide.isNotEmpty() ? entry.guide : unknownGuideFor (entry.name);
        if (onGuide)
            onGuide (entry.name, guide);
        return;
    }
    if (onSelect)
        onSelect (juce::File (entry.path));
}
