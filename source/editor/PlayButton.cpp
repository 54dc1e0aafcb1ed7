/*
 * Draws the header's play/pause button: unless grouped it paints its own face, green while playing
 * and neutral otherwise, then pause bars while playing and a play triangle otherwise, both placed
 * on the centre of the inner area.
 */
#include "editor/PlayButton.h"

#include "editor/HeaderPainting.h"

PlayButton::PlayButton()
    : HeaderButton ("Play / Pause", ActsOn::release)
{
}

void PlayButton::paint (juce::Graphics& g)
{
    const bool hovered = isMouseOver (false);
    if (! grouped)
    {
        if (playing)
            paintTransportFace (g, *this, { juce::Colour (hovered ? 0xFF22C55E : 0xD922C55E),
                                            juce::Colour (0xFF4ADE80), 1.5f });
        else
            paintTransportFace (g, *this, neutralTransportFace (hovered));
    }

    const float w = transportInnerWidth (*this), h = transportInnerHeight (*this);
    // The centre sits one pixel past the inner area's half size; an inner height of 20 gives cy
    // 11.
    const float cx = w / 2.0f + 1.0f, cy = h / 2.0f + 1.0f;
    if (playing)
        paintPauseBars (g, cx, cy, h);
    else
        paintPlayTriangle (g, cx, cy, h);
}

void PlayButton::paintPauseBars (juce::Graphics& g, float cx, float cy, float h) const
{
    // Each bar is 3 px wide and 45% of the inner height tall, with a 6 px gap about the centre: h
    // 20 gives 9 px bars from cx-6 to cx-3 and cx+3 to cx+6.
    const float barH = 0.45f * h;
    g.setColour (juce::Colours::white);
    g.fillRoundedRectangle (cx - 6.0f, cy - barH / 2.0f, 3.0f, barH, 1.0f);
    g.fillRoundedRectangle (cx + 3.0f, cy - barH / 2.0f, 3.0f, barH, 1.0f);
}

void PlayButton::paintPlayTriangle (juce::Graphics& g, float cx, float cy, float h) const
{
    // The triangle is half the inner height tall, its base 0.35 s left of the centre and its tip
    // 0.65 s right, and is filled first as a dark copy shifted by (0.8, 1) for a shadow.
    const float hh = h / 2.0f, s = 0.8f * hh;
    juce::Path triangle;
    triangle.addTriangle (cx - 0.35f * s, cy - hh / 2.0f, cx - 0.35f * s, cy + hh / 2.0f, cx + 0.65f * s, cy);

    g.setColour (juce::Colour (0x40000000));
    g.fillPath (triangle, juce::AffineTransform::translation (0.8f, 1.0f));
    g.setColour (juce::Colour (0xFF22C55E));
    g.fillPath (triangle);
    g.setColour (juce::Colour (0x664ADE80));
    g.strokePath (triangle, juce::PathStrokeType (0.8f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
