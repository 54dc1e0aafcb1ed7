#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"

// The note area past the timeline's end, darkened by a translucent black.
//
// Blending that black over most of the roll costs more than the grid under
// it; when nothing but the grid's bands and lines lies there before the
// darkening, the grid paints the whole pixels of it in darkened colours
// itself (`folded`) and only the fractional edges are blended.
struct TimelineShade
{
    juce::Rectangle<float> area;              // empty when the end lies past the right edge
    juce::Rectangle<int> folded;              // empty when the grid does not darken it

    static constexpr juce::uint32 colour = 0x50000000u;

    // A colour as it shows under the darkening: exact for opaque colours,
    // and for translucent ones within a step of rounding.
    static juce::Colour darken (juce::Colour c) noexcept;
};

// Folded only on whole device pixels: at a fractional scale the edge between
// a darkened and a plain piece of a band would be blended from both.
TimelineShade getTimelineShade (const RollPaintContext& context, juce::Graphics& g);
