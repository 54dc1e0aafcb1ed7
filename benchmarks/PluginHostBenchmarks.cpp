#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "hosting/PluginHost.h"

namespace
{
// A hosted instrument that does nothing, so what is measured is the host:
// copying the block's MIDI, the queued messages and the graph around it.
class SilentInstance : public juce::AudioPluginInstance
{
public:
    SilentInstance() : AudioPluginInstance (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)) {}

    void fillInPluginDescription (juce::PluginDescription& d) const override
    {
        d.name = "Silent";
        d.pluginFormatName = "VST3";
    }
    const juce::String getName() const override { return "Silent"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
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
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};


// The renderer's busiest block: 14 voices whose bend, pressure, CC74 and CC10
// all change at each of its 16 sub-steps.
void addBusyVoices (juce::MidiBuffer& midi, int blockSize)
{
    const int step = blockSize / 16;
    for (int i = 0; i < 16; ++i)
        for (int ch = 2; ch <= 15; ++ch)
        {
            const int v = (i * 7 + ch) % 120;
            midi.addEvent (juce::MidiMessage::pitchWheel (ch, 8192 + 40 * i + ch), i * step);
            midi.addEvent (juce::MidiMessage::channelPressureChange (ch, v), i * step);
            midi.addEvent (juce::MidiMessage::controllerEvent (ch, 74, v + 1), i * step);
            midi.addEvent (juce::MidiMessage::controllerEvent (ch, 10, v + 2), i * step);
        }
}
} // namespace

// Per-block cost of the host around a plug-in that does nothing, with eight
// MPE messages from the renderer per block; the second argument also queues
// the MPE configuration before every block (the lock is then taken), the
// third replaces the eight messages by the renderer's busiest block.
static void BM_PluginHostBlock (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto blockSize = (int) state.range (0);
    const bool queueEveryBlock = state.range (1) != 0;
    const bool busy = state.range (2) != 0;

    PluginHost host;
    host.prepare (48000.0, blockSize);
    juce::PluginDescription description;
    SilentInstance().fillInPluginDescription (description);
    host.onPluginInstantiated (std::make_unique<SilentInstance>(), {}, description, {});

    juce::AudioBuffer<float> audio (2, blockSize);
    juce::MidiBuffer midi;
    if (busy)
    {
        addBusyVoices (midi, blockSize);
    }
    else
    {
        for (int ch = 2; ch < 6; ++ch)
        {
            midi.addEvent (juce::MidiMessage::noteOn (ch, 60 + ch, (juce::uint8) 100), 0);
            midi.addEvent (juce::MidiMessage::pitchWheel (ch, 9000), blockSize / 2);
        }
    }

    for (auto _ : state)
    {
        if (queueEveryBlock)
            host.queueMpeConfiguration (15);
        host.processBlock (audio, midi);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK (BM_PluginHostBlock)
    ->Args ({ 64, 0, 0 })
    ->Args ({ 512, 0, 0 })
    ->Args ({ 64, 1, 0 })
    ->Args ({ 512, 1, 0 })
    ->Args ({ 512, 0, 1 });
