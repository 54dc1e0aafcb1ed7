#pragma once

#include <utility>
#include <vector>

#include <juce_audio_basics/juce_audio_basics.h>

#include "plugin/NoctavelleAudioProcessor.h"

// What the editor sent to the audio thread since the last call.
inline std::vector<juce::MidiMessage> takePreviewMessages (NoctavelleAudioProcessor& processor)
{
    std::vector<juce::MidiMessage> sent;
    processor.rings.previewFifo.readAll ([&sent] (const juce::MidiMessage& m) { sent.push_back (m); });
    return sent;
}

// Channel and note of every note-on among the messages, in order.
inline std::vector<std::pair<int, int>> noteOnsOf (const std::vector<juce::MidiMessage>& messages)
{
    std::vector<std::pair<int, int>> ons;
    for (const auto& m : messages)
        if (m.isNoteOn())
            ons.push_back ({ m.getChannel(), m.getNoteNumber() });
    return ons;
}
