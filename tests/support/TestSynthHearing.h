#pragma once

#include <vector>

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

// What the test instrument (tests/testplugin) heard, read back from its
// saved state as any host would get it.
struct Heard
{
    int sample; // counted from the instrument's first processed sample
    juce::MidiMessage message;
};

// The instrument's record of the MIDI it received (its "NTS2" state inside
// the framework's VST3 state wrapper).
inline std::vector<Heard> heardBy (juce::AudioProcessor& instance)
{
    juce::MemoryBlock hostState;
    instance.getStateInformation (hostState);
    juce::MemoryBlock own;
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        if (auto* component = xml->getChildByName ("IComponent"))
            own.fromBase64Encoding (component->getAllSubText());

    juce::MemoryInputStream in (own, false);
    std::vector<Heard> heard;
    char magic[4] {};
    in.read (magic, 4);
    EXPECT_EQ (juce::String (magic, 4), "NTS2");
    in.skipNextBytes (in.readInt()); // the echo
    for (int i = 0, n = in.readInt(); i < n; ++i)
    {
        in.readInt(); // call index
        const auto position = in.readInt();
        const auto clock = in.readInt();
        const auto size = in.readByte();
        juce::uint8 bytes[3] {};
        in.read (bytes, 3);
        heard.push_back ({ clock + position, juce::MidiMessage (bytes, size) });
    }
    return heard;
}
