#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "instruments/EnvelopeStage.h"

// The envelope shape and the filter response that both instrument pages draw
// in their ENVELOPE and FILTER sections. Both are painted from plain values
// at every repaint, so the two pages cannot drift apart in what they show.
namespace InstrumentGraphs
{
    struct EnvelopeValues
    {
        double attack = 0, hold = 0, decay = 0, sustain = 0, release = 0;
    };

    // Pixel widths of the five stages across a graph of a given width. The
    // sustain always stands for 0.2 s; every stage keeps a few pixels except
    // a hold of zero, and together they fill the width.
    struct EnvelopeSegments
    {
        float attack = 0, hold = 0, decay = 0, sustain = 0, release = 0;
    };

    EnvelopeSegments segmentsFor (const EnvelopeValues& values, float width) noexcept;

    // The shape, filled and stroked, with its stage letters under the graph
    // area; returns the segments it used.
    EnvelopeSegments paintEnvelope (juce::Graphics& g, juce::Rectangle<float> area,
                                    const EnvelopeValues& values, float strokeWidth);

    // Where a voice at this stage and level stands on the shape.
    juce::Point<float> envelopeMarker (juce::Rectangle<float> area, const EnvelopeSegments& segments,
                                       double sustain, EnvelopeStage stage, double level) noexcept;

    // The magnitude in dB of the drawn second-order response at a frequency,
    // limited to -24..+18 dB.
    float responseDb (int type, double cutoff, double resonance, double hz) noexcept;

    // The response from 20 Hz to 20 kHz on a log axis, 0 dB at the middle,
    // with the 0 dB line and the cutoff line; faint while the filter is off.
    void paintResponse (juce::Graphics& g, juce::Rectangle<float> area, int type, double cutoff,
                        double resonance, bool enabled, juce::Colour colour);

    template <typename Instrument>
    EnvelopeValues envelopeOf (const Instrument& s) noexcept
    {
        return { s.getAttack(), s.getHold(), s.getDecay(), s.getSustain(), s.getRelease() };
    }
}
