#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

// The host tests' instrument: a sine per note, bent by its channel's pitch
// bend over the channel's bend range (2 semitones, 48 on the member channels
// of an MPE zone, or what RPN 0 sets). Its state block is
//   "NTS2", u32 echo size, echo bytes, u32 event count, events
// where the echo is the last foreign block given to setStateInformation and
// each event (16 bytes) is u32 call index, u32 sample position in the call,
// u32 samples processed before the call, u8 size and three MIDI bytes, as
// received. Integers are little-endian.
class NoctestSynthProcessor : public juce::AudioProcessor
{
public:
    NoctestSynthProcessor();

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override {}
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    const juce::String getName() const override { return JucePlugin_Name; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

private:
    struct Voice
    {
        int channel = 0, note = -1;
        double phase = 0.0, step = 0.0;
        float level = 0.0f;
    };

    struct Event
    {
        uint32_t block = 0, position = 0, clock = 0;
        uint8_t size = 0;
        std::array<uint8_t, 3> bytes {};
    };

    void record (const juce::MidiMessageMetadata&);
    void startVoice (int channel, int note, float velocity);
    void stopVoice (int channel, int note);
    void follow (const juce::MidiMessage& message);
    void tune (Voice& voice) const;
    void renderVoices (juce::AudioBuffer<float>&, int start, int end);

    static constexpr size_t maxEvents = 4096;

    double rate = 44100.0;
    bool silent = false;
    std::array<Voice, 32> voices;
    juce::SpinLock recordLock;
    std::vector<Event> events;
    uint32_t blockIndex = 0;
    uint32_t clock = 0;
    std::array<int, 16> bends {};
    std::array<int, 16> bendRanges {};
    juce::MidiRPNDetector rpn;
    juce::MemoryBlock echo;
};
