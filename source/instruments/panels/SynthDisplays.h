#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "instruments/BuiltInSynth.h"

// The synth page's live displays. Each paints from the engine's current
// values (single relaxed atomics) at every repaint and keeps nothing, so a
// value changed by the host or the saved state shows on the next frame.
namespace SynthDisplays
{
    void paintWave (juce::Graphics& g, juce::Rectangle<float> box, const BuiltInSynth& synth);
    void paintUnison (juce::Graphics& g, juce::Rectangle<float> box, const BuiltInSynth& synth);
    // liveVoice: the voice whose stage the marker follows, -1 for none.
    void paintEnvelope (juce::Graphics& g, juce::Rectangle<float> box, const BuiltInSynth& synth, int liveVoice);
    void paintFilterResponse (juce::Graphics& g, juce::Rectangle<float> box, const BuiltInSynth& synth);

    // The magnitude in dB of the filter's response at a frequency, limited to
    // -24..+18 dB for drawing.
    float responseDb (int type, double cutoff, double resonance, double hz) noexcept;

    // The highest-numbered sounding voice (13 down to 0, then the extra one),
    // -1 when none sounds.
    int findLiveVoice (const BuiltInSynth& synth) noexcept;
}
