#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include <juce_audio_basics/juce_audio_basics.h>

// A Standard MIDI File of one track holding `keys` one after another, a
// quarter note each at 480 ticks a quarter.
inline std::vector<std::uint8_t> midiNotesBytes (std::initializer_list<int> keys)
{
    juce::MidiMessageSequence track;
    double tick = 0.0;
    for (const int key : keys)
    {
        track.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 90).withTimeStamp (tick));
        track.addEvent (juce::MidiMessage::noteOff (1, key).withTimeStamp (tick + 480.0));
        tick += 480.0;
    }
    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (480);
    midi.addTrack (track);
    juce::MemoryOutputStream out;
    midi.writeTo (out);
    const auto* data = static_cast<const std::uint8_t*> (out.getData());
    return { data, data + out.getDataSize() };
}
