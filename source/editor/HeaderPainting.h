#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Drawing shared by the self-drawn header widgets. Every colour comes from the
// current theme at paint time, so a theme change shows at the next repaint.

// The theme's header colour (the face of the header's buttons).
juce::Colour getHeaderColour();

// The common 0xFFD0D8E0 label colour of the header's text buttons.
juce::Colour getHeaderLabelColour();

// The face of a plain header text button (FILE, EXPORT): rounded fill,
// brighter while hovered, outline in the raised surface colour, bold label.
void paintHeaderTextButton (juce::Graphics& g, const juce::Component& button,
                            const juce::String& label, bool hovered);

// Outline of one half of the follow/reveal segmented control over
// (0.5, 0.5, w, h): the left half rounds its left corners, the right half its
// right ones, each corner one cubic with controls 0.45 of the radius in.
juce::Path makeSegmentPath (float w, float h, bool roundLeft);

// One half of the follow/reveal segment: green while active, the header
// colour otherwise; the left half also draws the divider at its right edge.
void paintSegmentHalf (juce::Graphics& g, const juce::Component& half, const juce::String& label,
                       bool active, bool isLeftHalf);

// Fill and outline of a transport button's own background (drawn only while
// the button is not grouped in the header's transport frame).
struct TransportFace
{
    juce::Colour fill;
    juce::Colour outline;
    float thickness = 0.8f;
};

// The neutral face of a transport button (record unarmed, play stopped, sound on).
TransportFace neutralTransportFace (bool hovered);

// The red face of record armed and sound muted.
TransportFace redTransportFace (bool hovered);

void paintTransportFace (juce::Graphics& g, const juce::Component& button, const TransportFace& face);

// The transport buttons' drawing area: max(0, size - 2) in each direction.
inline float transportInnerWidth (const juce::Component& c) { return (float) juce::jmax (0, c.getWidth() - 2); }
inline float transportInnerHeight (const juce::Component& c) { return (float) juce::jmax (0, c.getHeight() - 2); }
