/*
 * Paints a rounded pill in the header colour with an accent outline, brightened while hovered.
 * Inside it draws the label in accent colour, followed by a triangle character. Every mouse change
 * repaints. A left release inside the bounds calls onClick, and a right press calls onRightClick.
 */
#include "editor/SynthTabButton.h"

#include "editor/Fonts.h"
#include "editor/HeaderPainting.h"
#include "editor/ThemeManager.h"

SynthTabButton::SynthTabButton()
{
    setTooltip ("Switch between Piano Roll and Synth view");
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void SynthTabButton::setLabel (const juce::String& newLabel)
{
    label = newLabel;
    repaint();
}

void SynthTabButton::paint (juce::Graphics& g)
{
    // The -1 size and 0.5 offset keep the 1.2 px outline inside the bounds. jmax avoids a negative
    // size when the button has zero size.
    const auto w = (float) juce::jmax (0, getWidth() - 1);
    const auto h = (float) juce::jmax (0, getHeight() - 1);
    const juce::Rectangle<float> r (0.5f, 0.5f, w, h);
    const auto header = getHeaderColour();
    const auto accent = getThemeManager().getAccentColour();

    g.setColour (isMouseOver (false) ? header.brighter (0.08f) : header);
    g.fillRoundedRectangle (r, 4.0f);
    g.setColour (accent.withAlpha (0.7f));
    g.drawRoundedRectangle (r, 4.0f, 1.2f);

    g.setColour (accent);
    paintLabel (g);
}

void SynthTabButton::paintLabel (juce::Graphics& g) const
{
    // A long plug-in name is shortened with an ellipsis so the triangle
    // always shows.
    const auto font = makeBoldFont (11.0f);
    // The suffix is two spaces and the triangle, laid after the label.
    const auto suffix = "  " + juce::String::charToString ((juce::juce_wchar) 0x25BE);
    const auto area = getLocalBounds().reduced (6, 0).toFloat();

    juce::GlyphArrangement glyphs;
    // The label gets the area's width minus the suffix's width. For example, a 100 px area and a
    // 15 px suffix leave 85 px, and longer text ends in an ellipsis.
    glyphs.addCurtailedLineOfText (font, label, 0.0f, 0.0f,
                                   juce::jmax (0.0f, area.getWidth() - font.getStringWidthFloat (suffix)), true);
    // An empty label has no glyphs, so the suffix starts at 0.
    const float labelRight = glyphs.getNumGlyphs() > 0 ? glyphs.getBoundingBox (0, -1, true).getRight() : 0.0f;
    glyphs.addLineOfText (font, suffix, labelRight, 0.0f);
    // The label and suffix are centred together as one arrangement.
    glyphs.justifyGlyphs (0, glyphs.getNumGlyphs(), area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                          juce::Justification::centred);
    glyphs.draw (g);
}

void SynthTabButton::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() && onRightClick)
        onRightClick (e);
    repaint();
}

void SynthTabButton::mouseUp (const juce::MouseEvent& e)
{
    repaint();
    // A right release never counts as a click.
    if (e.mods.isRightButtonDown())
        return;
    // Releasing outside the bounds cancels the click.
    if (getLocalBounds().contains (e.getPosition()) && onClick)
        onClick();
}
