#pragma once

#include <optional>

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

    // Where the envelope display's live marker stands for that voice, or
    // nothing when the voice is idle.
    std::optional<juce::Point<float>> envelopeMarkerFor (juce::Rectangle<float> box, const BuiltInSynth& synth, int liveVoice) noexcept;

    // The highest-numbered sounding voice (13 down to 0, then the extra one),
    // -1 when none sounds.
    int findLiveVoice (const BuiltInSynth& synth) noexcept;
}
