/*
 * Draws a small rounded tile and calls onClick on release. When glyph is 0 the tile holds a
 * polyline through the points given to setPoints; otherwise it holds an arrow glyph.
 */
#include "gui/generators/WaveformIconButton.h"

void WaveformIconButton::setPoints (std::vector<juce::Point<float>> newPoints)
{
    points = std::move (newPoints);
    repaint();
}

void WaveformIconButton::mouseUp (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();
    // Only a release inside the bounds clicks, so pressing and then leaving the button cancels.
    if (p.x >= 0 && p.x < getWidth() && p.y >= 0 && p.y < getHeight() && onClick)
        onClick();
}

void WaveformIconButton::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    g.setColour (juce::Colour (0xff1e293b));
    g.fillRoundedRectangle (1.0f, 1.0f, w - 2.0f, h - 2.0f, 4.0f);
    g.setColour (juce::Colour (selected ? 0xff22c55e : 0xff334155));
    g.drawRoundedRectangle (1.0f, 1.0f, w - 2.0f, h - 2.0f, 4.0f, selected ? 1.5f : 0.5f);
    if (glyph == 0)
    {
        juce::Path path;
        for (size_t i = 0; i < points.size(); ++i)
        {
            // x spans the width less 6 px margins. y = 1 sits 0.45 of (h - 10) px above the
            // middle, and y = -1 the same distance below.
            const float x = (w - 12.0f) * points[i].x + 6.0f;
            const float y = ((h - 2.0f) * 0.5f + 1.0f) - ((h - 2.0f) - 8.0f) * 0.45f * points[i].y;
            if (i == 0) path.startNewSubPath (x, y); else path.lineTo (x, y);
        }
        g.setColour (juce::Colour (selected ? 0xff22c55e : 0xffcbd5e1));
        g.strokePath (path, juce::PathStrokeType (selected ? 2.5f : 1.5f));
        return;
    }
    // Glyphs turn green under the mouse; mouseEnter and mouseExit repaint to show it.
    g.setColour (juce::Colour (isMouseOver() ? 0xff22c55e : 0xffcbd5e1));
    const float s = juce::jmin (w - 2.0f, h - 2.0f);
    const juce::Point<float> c (w * 0.5f, h * 0.5f);
    if (glyph == 'U' || glyph == 'E')
    {
        const float half = 0.25f * s, dir = glyph == 'U' ? -1.0f : 1.0f;
        g.drawArrow ({ c.x, c.y - dir * half, c.x, c.y + dir * half }, 1.8f, 0.3f * s, 0.25f * s);
        g.fillRect (c.x - half, c.y + half + 1.0f, 2.0f * half, 1.8f);
    }
    else
    {
        // Any glyph other than 'U' or 'E' draws a double arrow: vertical for 'V', horizontal
        // otherwise.
        const float size = 0.28f * s;
        const bool vertical = glyph == 'V';
        const juce::Point<float> d (vertical ? 0.0f : size, vertical ? size : 0.0f);
        g.drawArrow ({ c, c + d }, 1.5f, 0.2f * s, 0.15f * s);
        g.drawArrow ({ c, c - d }, 1.5f, 0.2f * s, 0.15f * s);
    }
}
