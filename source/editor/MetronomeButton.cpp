/*
 * Draws the metronome toggle: an embedded on or off picture when standing alone, then a vector
 * icon scaled to the button and coloured by state. The button acts on release, so the owner
 * changes `on` and repaints.
 */
#include "editor/MetronomeButton.h"

#include <BinaryData.h>

MetronomeButton::MetronomeButton()
    : HeaderButton (juce::CharPointer_UTF8 ("Metronome \xe2\x80\x94 click to toggle click track during playback"), ActsOn::release),
      onImage (juce::ImageCache::getFromMemory (BinaryData::metronome_on_png, BinaryData::metronome_on_pngSize)),
      offImage (juce::ImageCache::getFromMemory (BinaryData::metronome_off_png, BinaryData::metronome_off_pngSize))
{
}

juce::Path MetronomeButton::makeIcon()
{
    // Icon units, 22 x 15: the swinging arm's tip, the body with its stem,
    // and the counterweight on the left.
    juce::Path p;
    p.startNewSubPath (15.0f, 7.0f);
    p.lineTo (15.0f, 5.0f);
    p.quadraticTo (19.0f, 5.0f, 22.0f, 10.0f);
    p.quadraticTo (18.0f, 8.0f, 15.0f, 7.0f);
    p.closeSubPath();

    p.startNewSubPath (12.0f, 8.0f);
    // This traces the stem (x 10..12, y 8..15), a body narrowing from y 2 down to y 8, and a knob
    // on top at y 0..2.
    for (const auto& pt : { juce::Point<float> (12, 15), { 10, 15 }, { 10, 8 }, { 8, 8 }, { 6, 2 }, { 10, 2 },
                            { 10, 0 }, { 12, 0 }, { 12, 2 }, { 15, 2 }, { 13, 8 } })
        p.lineTo (pt);
    p.closeSubPath();

    p.startNewSubPath (6.0f, 7.0f);
    p.quadraticTo (4.0f, 8.0f, 0.0f, 10.0f);
    p.quadraticTo (3.0f, 5.0f, 6.0f, 5.0f);
    p.lineTo (6.0f, 7.0f);
    p.closeSubPath();
    return p;
}

void MetronomeButton::paint (juce::Graphics& g)
{
    const auto& picture = on ? onImage : offImage;
    // The picture is aligned to the bottom edge, so in a button taller than the picture the gap is
    // left at the top.
    if (! grouped && picture.isValid())
        g.drawImageAt (picture, 0, getHeight() - picture.getHeight());

    // The pictures' faces are not centred in them (shadow below), so the
    // icon moves with them; grouped it sits at the exact centre.
    juce::Point<float> offset;
    if (! grouped)
        offset = on ? juce::Point<float> (1.5f, -1.0f) : juce::Point<float> (0.0f, -3.0f);

    // The icon scales with the smaller side: a 30 px button gives s = 0.84, so the 22-unit icon is
    // about 18 px wide.
    const float s = 0.028f * (float) juce::jmin (getWidth(), getHeight());
    auto icon = makeIcon();
    // Translating by (-11, -7.5) centres the 22 by 15 icon on the origin before scaling. It then
    // moves to the button's centre plus the picture offset.
    icon.applyTransform (juce::AffineTransform::translation (-11.0f, -7.5f)
                             .scaled (s)
                             .translated ((float) getWidth() / 2.0f + offset.x, (float) getHeight() / 2.0f + offset.y));

    if (on)
    {
        // When on, a half-transparent black copy shifted (0.5, 1) under the green icon serves as
        // its drop shadow.
        g.setColour (juce::Colour (0x80000000));
        g.fillPath (icon, juce::AffineTransform::translation (0.5f, 1.0f));
        g.setColour (juce::Colour (0xFF22C55E));
        g.fillPath (icon);
    }
    else
    {
        g.setColour (juce::Colour (0xFF2A2D3C));
        // When off, a dark 1.2 px stroke drawn under the grey fill gives the icon a rim.
        g.strokePath (icon, juce::PathStrokeType (1.2f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
        g.setColour (juce::Colour (0xFFB4B4B4));
        g.fillPath (icon);
    }
}
