/*
 * Draws the header's record-arm button: unless grouped it paints a face, red when armed, purple
 * when the MPE badge shows, neutral otherwise, then a glossy dot, white when armed and red
 * otherwise, which moves to the left with an "MPE" label beside it while the badge shows.
 */
#include "editor/RecordButton.h"

#include "editor/Fonts.h"
#include "editor/HeaderPainting.h"

RecordButton::RecordButton()
    : HeaderButton ("Enables MIDI in recording", ActsOn::release)
{
}

void RecordButton::paint (juce::Graphics& g)
{
    const bool hovered = isMouseOver (false);
    if (! grouped)
    {
        if (armed)
            paintTransportFace (g, *this, redTransportFace (hovered));
        else if (mpeBadge)
            paintTransportFace (g, *this, { juce::Colour (hovered ? 0xFF3B2860 : 0xFF2A1850),
                                            juce::Colour (0xFF7C3AED), 0.8f });
        else
            paintTransportFace (g, *this, neutralTransportFace (hovered));
    }
    paintDot (g, transportInnerWidth (*this), transportInnerHeight (*this));
}

void RecordButton::paintDot (juce::Graphics& g, float w, float h) const
{
    // Shrinks with low buttons so the dot keeps a margin of 4 px above and below.
    const float d = juce::jmin (14.0f, h - 8.0f);
    // An inner height of 18 gives a 10 px dot; heights of 22 and above keep the full 14 px.
    const float r = d / 2.0f;
    // With the badge the dot sits 6 px in from the left to leave room for the label; without it,
    // it is centred.
    const float cx = mpeBadge ? r + 6.0f : w / 2.0f + 1.0f;
    const float cy = h / 2.0f + 1.0f;
    const juce::Rectangle<float> dot (cx - r, cy - r, d, d);
    const juce::Colour dotColour (armed ? 0xFFFFFFFF : 0xFFEF4444);

    g.setColour (juce::Colour (0x4C000000));
    g.fillEllipse (dot.translated (0.8f, 1.0f));
    g.setColour (dotColour);
    g.fillEllipse (dot);
    g.setColour (juce::Colour (armed ? 0xFFFCA5A5 : 0xFFB91C1C));
    g.drawEllipse (dot, 1.0f);

    // A crescent of light at the upper left: a light disc, mostly covered
    // again by a disc in the dot's colour moved down and right.
    const float hl = r / 2.0f, off = 0.2f * r;
    // The light disc is r wide and centred 0.2 r up and left of the dot's centre; the covering
    // disc is moved a quarter of r down and right.
    const juce::Rectangle<float> gloss (cx - hl - off, cy - hl - off, r, r);
    g.setColour (juce::Colour (armed ? 0x80FFFFFF : 0x59FFFFFF));
    g.fillEllipse (gloss);
    g.setColour (dotColour);
    g.fillEllipse (gloss.translated (hl / 2.0f, hl / 2.0f));

    g.setColour (juce::Colour (armed ? 0xB2FCA5A5 : 0xB2B91C1C));
    g.drawEllipse (dot, 0.8f);

    if (mpeBadge)
    {
        g.setFont (makeBoldFont (8.5f));
        g.setColour (juce::Colour (armed ? 0xFFFFFFFF : 0xFFA78BFA));
        // The label starts 2 px right of the dot and takes the remaining width less a small
        // margin.
        g.drawText ("MPE", juce::Rectangle<int> ((int) (cx + r + 2.0f), 1, (int) (w + 1.0f - cx - r - 4.0f), (int) h),
                    juce::Justification::centredLeft, false);
    }
}
