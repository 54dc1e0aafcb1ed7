/*
 * Paints the header's self-drawn widgets: plain text buttons, the two halves of the follow/reveal
 * segment and the transport buttons' own faces. Each painter reads its colours from the theme
 * manager at call time, and the text painters use the embedded bold font at 11 px. Outlines sit on
 * half-pixel coordinates, so a 1 px stroke lands on whole pixels.
 */
#include "editor/HeaderPainting.h"

#include "editor/Fonts.h"
#include "editor/ThemeManager.h"

juce::Colour getHeaderColour()
{
    return juce::Colour (getThemeManager().getCurrentTheme().header);
}

juce::Colour getHeaderLabelColour()
{
    return juce::Colour (0xFFD0D8E0);
}

void paintHeaderTextButton (juce::Graphics& g, const juce::Component& button,
                            const juce::String& label, bool hovered)
{
    // Each side shrinks by one so the rectangle, offset by half a pixel, keeps its stroke inside
    // the bounds. jmax keeps a zero-size button from giving a negative size.
    const auto w = (float) juce::jmax (0, button.getWidth() - 1);
    const auto h = (float) juce::jmax (0, button.getHeight() - 1);
    const juce::Rectangle<float> r (0.5f, 0.5f, w, h);
    const auto header = getHeaderColour();

    g.setColour (hovered ? header.brighter (0.08f) : header);
    g.fillRoundedRectangle (r, 4.0f);
    g.setColour (getThemeManager().getRaisedSurfaceColour());
    g.drawRoundedRectangle (r, 4.0f, 1.0f);

    g.setFont (makeBoldFont (11.0f));
    g.setColour (getHeaderLabelColour());
    g.drawText (label, button.getLocalBounds(), juce::Justification::centred, true);
}

juce::Path makeSegmentPath (float w, float h, bool roundLeft)
{
    // Radii are capped at 4 and at half the side. For w = 60 and h = 6 that gives rx = 4 and ry =
    // 3, so the corners come out slightly squashed vertically.
    const float x0 = 0.5f, y0 = 0.5f, x1 = w + 0.5f, y1 = h + 0.5f;
    const float rx = juce::jmin (w / 2.0f, 4.0f), ry = juce::jmin (h / 2.0f, 4.0f);
    const float kx = 0.45f * rx, ky = 0.45f * ry;

    juce::Path p;
    if (roundLeft)
    {
        p.startNewSubPath (x0, y0 + ry);
        p.cubicTo (x0, y0 + ky, x0 + kx, y0, x0 + rx, y0);
        p.lineTo (x1, y0);
        p.lineTo (x1, y1);
        p.lineTo (x0 + rx, y1);
        p.cubicTo (x0 + kx, y1, x0, y1 - ky, x0, y1 - ry);
    }
    else
    {
        p.startNewSubPath (x0, y0);
        p.lineTo (x1 - rx, y0);
        p.cubicTo (x1 - kx, y0, x1, y0 + ky, x1, y0 + ry);
        p.lineTo (x1, y1 - ry);
        p.cubicTo (x1, y1 - ky, x1 - kx, y1, x1 - rx, y1);
        p.lineTo (x0, y1);
    }
    p.closeSubPath();
    return p;
}

TransportFace neutralTransportFace (bool hovered)
{
    return { juce::Colour (hovered ? 0xFF334155 : 0xFF1A2235),
             juce::Colour (hovered ? 0xFF475569 : 0xFF334155), 0.8f };
}

TransportFace redTransportFace (bool hovered)
{
    // The unhovered fill is the same red at about 85% alpha (0xD9 of 0xFF). The outline is thicker
    // than the neutral face's 0.8.
    return { juce::Colour (hovered ? 0xFFDC2626 : 0xD9DC2626), juce::Colour (0xFFEF4444), 1.5f };
}

void paintTransportFace (juce::Graphics& g, const juce::Component& button, const TransportFace& face)
{
    const auto h = transportInnerHeight (button);
    const juce::Rectangle<float> r (1.0f, 1.0f, transportInnerWidth (button), h);
    g.setColour (face.fill);
    // The corner radius is 40% of the inner height, so a 22 px tall button (inner height 20) gets
    // radius 8.
    g.fillRoundedRectangle (r, 0.4f * h);
    g.setColour (face.outline);
    g.drawRoundedRectangle (r, 0.4f * h, face.thickness);
}

void paintSegmentHalf (juce::Graphics& g, const juce::Component& half, const juce::String& label,
                       bool active, bool isLeftHalf)
{
    const auto w = (float) juce::jmax (0, half.getWidth() - 1);
    const auto h = (float) juce::jmax (0, half.getHeight() - 1);
    const bool hovered = half.isMouseOver (false);
    const auto header = getHeaderColour();
    const auto path = makeSegmentPath (w, h, isLeftHalf);

    if (active)
        g.setColour (juce::Colour (hovered ? 0xFF34B357 : 0xFF26AE4C));
    else
        g.setColour (hovered ? header.brighter (0.08f) : header);
    g.fillPath (path);
    g.setColour (active ? juce::Colour (0xFF51BE6F) : getThemeManager().getRaisedSurfaceColour());
    g.strokePath (path, juce::PathStrokeType (1.0f));

    // The divider runs from y = 3.5 down to 3 px above the bottom, in the pixel column at the
    // half's right edge. For a height of 24, h = 23 and bottom = 20.5, which gives a 17 px line. A
    // half too short for bottom to exceed 3.5 draws no divider.
    const float bottom = h + 0.5f - 3.0f;
    if (isLeftHalf && bottom > 3.5f)
    {
        g.setColour (active ? juce::Colour (0xFF26AE4C).brighter (0.25f) : header.brighter (0.22f));
        g.fillRect (juce::Rectangle<float> ((float) (int) (w + 0.5f), 3.5f, 1.0f, bottom - 3.5f));
    }

    g.setFont (makeBoldFont (11.0f));
    g.setColour (active ? juce::Colours::white : getHeaderLabelColour());
    // Unlike the plain text button, the label is clipped without an ellipsis.
    g.drawText (label, half.getLocalBounds(), juce::Justification::centred, false);
}
