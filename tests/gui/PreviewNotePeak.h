#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include "plugin/NoctavelleAudioProcessor.h"

// The loudest sample of four blocks through the processor, the first of them
// with a note from the on-screen keyboard's ring: what the instrument that
// plays sounds like.
inline float peakOfBlocksWithAPreviewNote (NoctavelleAudioProcessor& processor)
{
    float peak = 0.0f;
    for (int block = 0; block < 4; ++block)
    {
        juce::AudioBuffer<float> audio (2, 256);
        audio.clear();
        juce::MidiBuffer midi;
        if (block == 0)
            processor.pushPreviewMidi (juce::MidiMessage::noteOn (2, 60, (juce::uint8) 100));
        processor.processBlock (audio, midi);
        peak = juce::jmax (peak, audio.getMagnitude (0, 0, 256));
    }
    return peak;
}
