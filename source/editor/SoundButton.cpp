/*
 * Paints the audio on/off button. Standing alone it gets a full transport face chosen by audioOn
 * and hover; inside the group only the muted state colours its cell. In either case a speaker icon
 * is drawn on top, with arcs when on and a cross when muted.
 */
#include "editor/SoundButton.h"

#include "editor/HeaderPainting.h"

SoundButton::SoundButton()
    : HeaderButton ("Toggle audio output", ActsOn::release)
{
}

namespace
{
// The speaker in icon units: a box and the cone in front of it.
juce::Path makeSpeaker()
{
    juce::Path p;
    p.addRectangle (-5.0f, -2.5f, 3.0f, 5.0f);
    p.startNewSubPath (-2.0f, -2.5f);
    p.lineTo (2.0f, -5.0f);
    p.lineTo (2.0f, 5.0f);
    p.lineTo (-2.0f, 2.5f);
    p.closeSubPath();
    return p;
}
} // namespace

void SoundButton::paint (juce::Graphics& g)
{
    const bool hovered = isMouseOver (false);
    const float w = transportInnerWidth (*this), h = transportInnerHeight (*this);

    if (! grouped)
    {
        paintTransportFace (g, *this, audioOn ? neutralTransportFace (hovered) : redTransportFace (hovered));
    }
    else if (! audioOn)
    {
        // Inside the transport frame a muted button shows as a translucent red cell.
        g.setColour (juce::Colour (hovered ? 0x8CDC2626 : 0x66DC2626));
        g.fillRect (juce::Rectangle<float> (1.0f, 1.0f, w, h));
    }

    // Icon units are scaled by 0.045 of the inner height and centred one pixel left and down: h 20
    // gives s 0.9, so the speaker's seven units span 6.3 pixels.
    const float s = 0.045f * h;
    const auto t = juce::AffineTransform::scale (s).translated (w / 2.0f - 1.0f, h / 2.0f + 1.0f);
    if (audioOn)
        paintSpeakerOn (g, t, s);
    else
        paintSpeakerMuted (g, t, s);
}

void SoundButton::paintSpeakerOn (juce::Graphics& g, const juce::AffineTransform& t, float s) const
{
    auto speaker = makeSpeaker();
    speaker.applyTransform (t);
    g.setColour (juce::Colour (0x40000000));
    // The path is already transformed, so the shadow offset is in pixels and does not grow with
    // the icon.
    g.fillPath (speaker, juce::AffineTransform::translation (0.8f, 1.0f));
    g.setColour (juce::Colour (0xFF22C55E));
    g.fillPath (speaker);
    g.setColour (juce::Colour (0x664ADE80));
    g.strokePath (speaker, juce::PathStrokeType (0.8f));

    juce::Path waves;
    // Two arcs over the same angles around (4, 0), radii 2 and 3.8, stroked s wide so their weight
    // scales with the icon.
    for (const float radius : { 2.0f, 3.8f })
        waves.addCentredArc (4.0f, 0.0f, radius, radius, 0.0f, 0.9707963f, 2.1707963f, true);
    waves.applyTransform (t);
    g.setColour (juce::Colour (0xD94ADE80));
    g.strokePath (waves, juce::PathStrokeType (s));
}

void SoundButton::paintSpeakerMuted (juce::Graphics& g, const juce::AffineTransform& t, float s) const
{
    auto speaker = makeSpeaker();
    speaker.applyTransform (t);
    g.setColour (juce::Colour (0x4C000000));
    g.fillPath (speaker, juce::AffineTransform::translation (0.5f, 0.8f));
    g.setColour (juce::Colours::white);
    g.fillPath (speaker);

    juce::Path cross;
    // Two strokes crossing between x 3.5 and 7 in icon units, to the right of the cone, which ends
    // at x 2.
    cross.startNewSubPath (3.5f, -2.5f);
    cross.lineTo (7.0f, 2.5f);
    cross.startNewSubPath (7.0f, -2.5f);
    cross.lineTo (3.5f, 2.5f);
    cross.applyTransform (t);
    g.strokePath (cross, juce::PathStrokeType (1.3f * s, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
