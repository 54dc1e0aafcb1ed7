/*
 * Each processBlock call appends one Call, plus one Event per MIDI message, into vectors reserved
 * at 4096 entries. Neither vector grows past that capacity, so recording never allocates while
 * processing and silently stops once full. samplesDone, read before the current call is added,
 * gives each Call its firstSample and each Event its absolute sample, while blockIndex numbers the
 * calls from 0. Data passed to setStateInformation comes back unchanged from getStateInformation.
 */
#pragma once

#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

// An in-process stand-in for a hosted instrument: records the MIDI of every
// call (call index, position in the call, position counted from its first
// call, message) and every call's length and play-head position, writes a
// constant into its audio output and has four plain parameters. Placed in a
// PluginHost through PluginHost::onPluginInstantiated.
class RecordingPluginInstance : public juce::AudioPluginInstance
{
public:
    struct Event
    {
        int block = 0;
        int position = 0;
        juce::MidiMessage message;
        // For example, a message at position 10 in the second call, after a first call of 512
        // samples, has block 1 and sample 522.
        juce::int64 sample = 0;
    };

    struct Call
    {
        juce::int64 firstSample = 0;
        int numSamples = 0;
        // Empty when no play head is set.
        juce::Optional<juce::AudioPlayHead::PositionInfo> position;
    };

    struct Parameter : public juce::AudioPluginInstance::HostedParameter
    {
        explicit Parameter (juce::String n) : name (std::move (n)) {}
        float getValue() const override { return value; }
        void setValue (float v) override { value = v; }
        float getDefaultValue() const override { return 0.5f; }
        // getName (3) on "Alpha" gives "Alp".
        juce::String getName (int maximumLength) const override { return name.substring (0, maximumLength); }
        juce::String getLabel() const override { return {}; }
        // The text is parsed as a plain number, so "0.75" gives 0.75, with no label or scaling.
        float getValueForText (const juce::String& text) const override { return text.getFloatValue(); }
        // Gives IDs such as "alpha" and "beta".
        juce::String getParameterID() const override { return name.toLowerCase(); }

        juce::String name;
        float value = 0.5f;
    };

    explicit RecordingPluginInstance (juce::String pluginName = "Recorder", float outputLevel = 0.25f)
        : AudioPluginInstance (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
          name (std::move (pluginName)),
          level (outputLevel)
    {
        for (auto n : { "Alpha", "Beta", "Gamma", "Delta" })
            addHostedParameter (std::make_unique<Parameter> (n));
        // These capacities are the recording limit that processBlock checks.
        events.reserve (4096);
        calls.reserve (4096);
    }

    juce::PluginDescription describe() const
    {
        juce::PluginDescription d;
        fillInPluginDescription (d);
        return d;
    }

    void fillInPluginDescription (juce::PluginDescription& d) const override
    {
        d.name = name;
        d.pluginFormatName = "VST3";
        // For the default name this gives "/nowhere/Recorder.vst3".
        d.fileOrIdentifier = "/nowhere/" + name + ".vst3";
        d.isInstrument = true;
        d.numOutputChannels = 2;
    }

    const juce::String getName() const override { return name; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) override
    {
        // Messages arriving once the vector is at capacity are dropped rather than stored.
        for (const auto m : midi)
            if (events.size() < events.capacity())
                events.push_back ({ blockIndex, m.samplePosition, m.getMessage(), samplesDone + m.samplePosition });
        if (calls.size() < calls.capacity())
            calls.push_back ({ samplesDone, audio.getNumSamples(),
                               getPlayHead() != nullptr ? getPlayHead()->getPosition() : juce::nullopt });
        // Advanced only after both records, so they use the start of this call.
        samplesDone += audio.getNumSamples();
        for (int c = 0; c < audio.getNumChannels(); ++c)
            juce::FloatVectorOperations::fill (audio.getWritePointer (c), level, audio.getNumSamples());
        ++blockIndex;
    }

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& block) override { block = state; }
    void setStateInformation (const void* data, int size) override { state.replaceAll (data, (size_t) size); }

    juce::String name;
    float level;
    std::vector<Event> events;
    std::vector<Call> calls;
    int blockIndex = 0;
    juce::int64 samplesDone = 0;
    juce::MemoryBlock state;
};
