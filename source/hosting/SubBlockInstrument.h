#pragma once

#include <memory>

#include <juce_audio_processors/juce_audio_processors.h>

#include "hosting/SubBlockPlayHead.h"
#include "hosting/SubBlockSplitter.h"

// The hosted instrument's node in the host's graph. The graph runs it once
// per block with the whole block; it runs the instrument in the sub-blocks
// of SubBlockSplitter, each on a view of the block's own audio buffer, with
// a play head that moves on to each sub-block's first sample. Doing this
// inside one node, rather than running the graph once per sub-block, keeps
// the graph's own buffers at one size, so nothing is allocated.
//
// It owns the instrument and shows the graph the instrument's buses; the
// host reaches the instrument itself (parameters, state, editor) through
// getInstrument().
class SubBlockInstrument : public juce::AudioProcessor
{
public:
    explicit SubBlockInstrument (std::unique_ptr<juce::AudioPluginInstance> instrument);
    ~SubBlockInstrument() override;

    juce::AudioPluginInstance& getInstrument() const noexcept { return *instrument; }

    // The block's MIDI, handed over by the host before it runs the graph, so
    // that a busy block is not copied through the graph's MIDI input (the
    // framework inserts event by event, searching from the front). The graph
    // may run the node in several calls when the block is longer than the
    // prepared size; each call takes the next stretch. Null: the MIDI comes
    // through the graph. Audio thread.
    void setBlockMidi (const juce::MidiBuffer* midi) noexcept
    {
        blockMidi = midi;
        blockOffset = 0;
    }

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void reset() override;
    void setNonRealtime (bool isNonRealtime) noexcept override;
    void processBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    const juce::String getName() const override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    // The instrument's state is read and written on the instrument itself.
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

private:
    static BusesProperties busesOf (const juce::AudioProcessor& processor);
    void processSubBlock (juce::AudioBuffer<float>& audio, int start, int length, juce::MidiBuffer& midi);

    std::unique_ptr<juce::AudioPluginInstance> instrument;
    SubBlockSplitter splitter;
    SubBlockPlayHead playHead;
    const juce::MidiBuffer* blockMidi = nullptr;
    int blockOffset = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SubBlockInstrument)
};
