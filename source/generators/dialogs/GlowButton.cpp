/*
 * Draws and clicks a rounded caption button in the owner's colour. It has a drop shadow, a
 * gradient face that lightens on hover and a face that sinks when pressed.
 */
#include "generators/dialogs/GlowButton.h"

void GlowButton::setText (const juce::String& caption)
{
    text = caption;
    repaint();
}

void GlowButton::mouseUp (const juce::MouseEvent& e)
{
    // Repaints on release so the pressed look goes even when no click follows.
    repaint();
    const auto p = e.getPosition();
    // onClick fires only if the release is still inside the button, so dragging off cancels the
    // click.
    if (p.x >= 0 && p.x < getWidth() && p.y >= 0 && p.y < getHeight() && onClick)
        onClick();
}

void GlowButton::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const bool pressed = isMouseButtonDown();
    const bool hovered = isMouseOver();
    const auto darker = [this] (float amount) { return colour.darker (amount); };
    float top = 1.0f;
    // A pressed button loses its shadow and its face moves down one pixel, so it looks pushed in.
    if (! pressed)
    {
        g.setColour (juce::Colour (0x66000000));
        g.fillRoundedRectangle (1.0f, 2.5f, w - 1.0f, h - 1.0f, 6.0f);
    }
    else
        top = 2.0f;
    const juce::Rectangle<float> face (1.0f, top, w - 2.0f, h - 2.0f);
    g.setColour (darker (0.55f));
    g.fillRoundedRectangle (face, 5.0f);
    const auto inner = face.reduced (2.5f);
    g.setGradientFill (juce::ColourGradient (darker (hovered ? 0.0f : 0.05f), inner.getX(), inner.getY(),
                                             darker (hovered ? 0.2f : 0.35f), inner.getX(), inner.getBottom(), false));
    g.fillRoundedRectangle (inner, 4.0f);
    // The top highlight line dims while pressed.
    g.setColour (juce::Colours::white.withAlpha (pressed ? 0.1f : 0.28f));
    g.fillRect (inner.getX(), face.getY() + 1.0f, inner.getWidth(), 1.0f);
    g.setColour (juce::Colour (0x38000000));
    g.fillRect (inner.getX(), face.getBottom() - 1.0f, inner.getWidth(), 1.0f);
    g.setColour (colour.brighter (0.4f).withAlpha ((juce::uint8) 0x26));
    g.drawRoundedRectangle (inner, 4.0f, 0.5f);
    g.setFont (juce::Font (13.0f, juce::Font::bold));
    g.setColour (juce::Colour (0x66000000));
    // The caption is drawn twice: a dark copy one pixel down and right, then the white text over
    // it.
    g.drawText (text, face.translated (1.0f, 1.0f), juce::Justification::centred);
    g.setColour (juce::Colours::white);
    g.drawText (text, face, juce::Justification::centred);
}
