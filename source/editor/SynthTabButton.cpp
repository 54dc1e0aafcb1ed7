#include "editor/SynthTabButton.h"

#include "editor/Fonts.h"
#include "editor/HeaderPainting.h"
#include "editor/SymbolFallback.h"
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
    const auto w = (float) juce::jmax (0, getWidth() - 1);
    const auto h = (float) juce::jmax (0, getHeight() - 1);
    const juce::Rectangle<float> r (0.5f, 0.5f, w, h);
    const auto header = getHeaderColour();
    const auto accent = getThemeManager().getAccentColour();

    g.setColour (isMouseOver (false) ? header.brighter (0.08f) : header);
    g.fillRoundedRectangle (r, 4.0f);
    g.setColour (accent.withAlpha (0.7f));
    g.drawRoundedRectangle (r, 4.0f, 1.2f);

    // Inter has no U+25BE and draws its missing-glyph box instead of falling
    // back, so the triangle comes from the symbol face, laid out after the label.
    const auto labelFont = makeBoldFont (11.0f);
    juce::Font symbolFont (SymbolFallback::getSymbolTypeface());
    symbolFont.setHeight (11.0f);

    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (labelFont, label + "  ", 0.0f, 0.0f);
    const float labelWidth = labelFont.getStringWidthFloat (label + "  ");
    glyphs.addLineOfText (symbolFont, juce::String::charToString ((juce::juce_wchar) 0x25BE), labelWidth, 0.0f);
    const auto area = getLocalBounds().reduced (6, 0).toFloat();
    glyphs.justifyGlyphs (0, glyphs.getNumGlyphs(), area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                          juce::Justification::centred);
    g.setColour (accent);
    g.saveState();
    g.reduceClipRegion (getLocalBounds().reduced (6, 0));
    glyphs.draw (g);
    g.restoreState();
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
    if (e.mods.isRightButtonDown())
        return;
    if (getLocalBounds().contains (e.getPosition()) && onClick)
        onClick();
}
