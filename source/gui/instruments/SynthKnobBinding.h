#pragma once

#include <juce_core/juce_core.h>

#include "instruments/BuiltInSynth.h"
#include "instruments/SynthParam.h"

// What a synth knob shows and how a vertical drag moves it. The engine is the
// only keeper of the values: every read goes to its getters and every change
// through its setters, so host automation and the page never disagree.
namespace SynthKnobBinding
{
    // The engine's values at the press, so stepped knobs count whole steps
    // from there and a drag back to the start restores the value.
    struct PressSnapshot
    {
        int waveform = 0, octave = 0, semitones = 0, voices = 1;
    };

    PressSnapshot snapshot (const BuiltInSynth& synth) noexcept;

    double getValue (const BuiltInSynth& synth, SynthParam param) noexcept;
    float getFraction (const BuiltInSynth& synth, SynthParam param) noexcept;
    juce::String getValueText (const BuiltInSynth& synth, SynthParam param);
    juce::String formatEnvelopeTime (double seconds);

    // d: pixels up since the last event; up: pixels up since the press.
    void applyDrag (BuiltInSynth& synth, SynthParam param, float d, float up, const PressSnapshot& saved) noexcept;
    void resetToDefault (BuiltInSynth& synth, SynthParam param) noexcept;
}
