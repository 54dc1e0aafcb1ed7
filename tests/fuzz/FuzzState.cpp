// A saved state from anywhere: loading it never hangs or crashes, saving what
// was loaded works, a second load and save gives the same bytes, and the
// loaded sketch plays.
#include <juce_audio_processors/juce_audio_processors.h>

#include "FuzzSupport.h"
#include "plugin/NoctavelleAudioProcessor.h"

namespace
{
constexpr int blockSize = 256;

NoctavelleAudioProcessor& processor()
{
    static auto* p = [] {
        FuzzEnvironment::get();
        auto* created = new NoctavelleAudioProcessor();
        created->prepareToPlay (48000.0, blockSize);
        return created;
    }();
    return *p;
}

juce::MemoryBlock save (NoctavelleAudioProcessor& p)
{
    juce::MemoryBlock bytes;
    p.getStateInformation (bytes);
    return bytes;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& p = processor();
    p.setStateInformation (data, (int) size);
    FuzzEnvironment::runPostedMessages();

    const auto first = save (p);
    p.setStateInformation (first.getData(), (int) first.getSize());
    FuzzEnvironment::runPostedMessages();
    const auto second = save (p);
    if (first != second)
        fuzzFailure ("save, load, save changed the state");

    p.togglePlayback (0.0);
    juce::AudioBuffer<float> audio (2, blockSize);
    juce::MidiBuffer midi;
    for (int block = 0; block < 4; ++block)
    {
        audio.clear();
        midi.clear();
        p.processBlock (audio, midi);
    }
    p.stopPlayback();
    return 0;
}
