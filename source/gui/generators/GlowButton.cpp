/*
 * Keeps GlowButton's caption, decides clicks on release and paints a layered face tinted from
 * colour. Each mouse event repaints, and paint reads the live press and hover state every time, so
 * no pressed flag is stored. The optional icon is placed from the caption's measured width, so it
 * follows the text after setText.
 */
#include "gui/generators/GlowButton.h"

#include <algorithm>

#include "editor/Fonts.h"

void GlowButton::setText (const juce::String& caption)
{
    text = caption;
    repaint();
}

void GlowButton::mouseUp (const juce::MouseEvent& e)
{
    // The repaint comes first so the pressed look clears even when the release falls outside and
    // no click follows; an empty onClick makes the release only repaint.
    repaint();
    const auto p = e.getPosition();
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
    // Unpressed, a dark shadow sits 1.5 pixels under the face; pressed, the shadow goes and the
    // face drops one pixel, so it looks pushed in.
    if (! pressed)
    {
        g.setColour (juce::Colour (0x66000000));
        g.fillRoundedRectangle (1.0f, 2.5f, w - 1.0f, h - 1.0f, 6.0f);
    }
    else
        top = 2.0f;
    const juce::Rectangle<float> face (1.0f, top, w - 2.0f, h - 2.0f);
    // Layers from the back: a dark rim, a vertical gradient that lightens on hover, a radial
    // darkening from the centre, a top highlight dimmed while pressed, a bottom shadow line and a
    // faint bright outline.
    g.setColour (darker (0.55f));
    g.fillRoundedRectangle (face, 5.0f);
    const auto inner = face.reduced (2.5f);
    g.setGradientFill (juce::ColourGradient (darker (hovered ? 0.0f : 0.05f), inner.getX(), inner.getY(),
                                             darker (hovered ? 0.2f : 0.35f), inner.getX(), inner.getBottom(), false));
    g.fillRoundedRectangle (inner, 4.0f);
    g.setGradientFill (juce::ColourGradient (darker (0.3f).withAlpha ((juce::uint8) 0x40), inner.getCentreX(), inner.getCentreY(),
                                             darker (0.15f).withAlpha (0.0f), inner.getX(), inner.getCentreY(), true));
    g.fillRoundedRectangle (inner, 4.0f);
    g.setColour (juce::Colours::white.withAlpha (pressed ? 0.1f : 0.28f));
    g.fillRect (inner.getX(), face.getY() + 1.0f, inner.getWidth(), 1.0f);
    g.setColour (juce::Colour (0x38000000));
    g.fillRect (inner.getX(), face.getBottom() - 1.0f, inner.getWidth(), 1.0f);
    g.setColour (colour.brighter (0.4f).withAlpha ((juce::uint8) 0x26));
    g.drawRoundedRectangle (inner, 4.0f, 0.5f);
    const auto font = makeBoldFont (13.0f);
    g.setFont (font);
    g.setColour (juce::Colour (0x66000000));
    g.drawText (text, face.translated (1.0f, 1.0f), juce::Justification::centred);
    g.setColour (juce::Colours::white);
    g.drawText (text, face, juce::Justification::centred);
    if (icon == 1 || icon == 2)
        paintIcon (g, face, font.getStringWidthFloat (text));
}

// The check mark or cross stands just left of the centred caption.
void GlowButton::paintIcon (juce::Graphics& g, juce::Rectangle<float> face, float captionWidth) const
{
    // On a 36-pixel button the face is 34 high, so the icon is 10; on a 110-wide button the face
    // is centred at 55, and with a 40-pixel caption the icon's right edge sits at 31.
    const float size = std::min (10.0f, 0.55f * face.getHeight());
    const float right = face.getCentreX() - captionWidth / 2.0f - 4.0f;
    const juce::Rectangle<float> box (right - size, face.getCentreY() - size / 2.0f, size, size);
    juce::Path path;
    if (icon == 1)
    {
        path.startNewSubPath (box.getX(), box.getY() + size * 0.55f);
        path.lineTo (box.getX() + size * 0.38f, box.getBottom());
        path.lineTo (box.getRight(), box.getY());
    }
    else
    {
        path.addLineSegment ({ box.getTopLeft(), box.getBottomRight() }, 0.0f);
        path.addLineSegment ({ box.getBottomLeft(), box.getTopRight() }, 0.0f);
    }
    g.setColour (juce::Colours::white);
    g.strokePath (path, juce::PathStrokeType (1.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
