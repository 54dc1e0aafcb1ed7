#include "plugin/OfflineAudioExport.h"

#include <chrono>
#include <thread>
#include <unistd.h>

#include "plugin/NoctavelleAudioProcessor.h"

OfflineAudioExport::OfflineAudioExport (NoctavelleAudioProcessor& p) : processor (p) {}

OfflineAudioExport::~OfflineAudioExport()
{
    if (active)
        end();
}

bool OfflineAudioExport::hasSoundSource() const noexcept
{
    return processor.pluginHost.isPluginLoaded() || processor.output.builtInActive.load();
}

OfflineRenderSettings OfflineAudioExport::makeSettings (double endBeat) const
{
    OfflineRenderSettings s;
    s.sampleRate = renderSampleRate;
    s.blockSize = renderBlockSize;
    const double tempo = processor.transport.hostBpm.load();
    s.tempo = tempo > 0.0 ? tempo : 120.0;
    s.startBeat = 0.0;
    s.endBeat = std::isfinite (endBeat) ? std::max (0.0, endBeat) : 0.0;
    s.outputMode = processor.output.midiOutputMode.load();
    s.mpeBendRange = processor.output.mpePitchBendRange.load();
    s.monoBendRange = processor.output.monoBendRange.load();
    return s;
}

void OfflineAudioExport::begin()
{
    if (active)
        return;
    active = true;

    // Both are sequentially consistent: either the running block set its
    // flag before this reads it (and is waited for), or it reads the offline
    // flag after this set it (and leaves the instrument alone).
    processor.output.offlineRenderActive.store (true);
    while (processor.blockInProgress.load())
        std::this_thread::sleep_for (std::chrono::microseconds (200));
}

bool OfflineAudioExport::render (const juce::File& target, const std::vector<NoteData>& notes,
                                 const OfflineRenderSettings& settings, const RenderProgress& progress)
{
    jassert (active);
    auto& host = processor.pluginHost;
    const double ownRate = processor.sampleRate > 0.0 ? processor.sampleRate : renderSampleRate;
    const int ownBlock = processor.blockSize > 0 ? processor.blockSize : renderBlockSize;

    if (host.isPluginLoaded())
    {
        host.prepare (settings.sampleRate, settings.blockSize);
        host.setPlayHead (nullptr);
        const bool ok = renderOfflineToWav (
            target, [&host] (juce::AudioBuffer<float>& a, juce::MidiBuffer& m) { host.processBlock (a, m); }, notes,
            settings, progress);
        host.prepare (ownRate, ownBlock);
        return ok;
    }

    if (! processor.output.builtInActive.load())
        return false;

    if (processor.output.builtInIsSampler.load())
    {
        auto& sampler = processor.builtInSampler;
        sampler.setSampleRate (settings.sampleRate);
        const bool ok = renderOfflineToWav (
            target, [&sampler] (juce::AudioBuffer<float>& a, juce::MidiBuffer& m) { sampler.renderBlock (a, m); }, notes,
            settings, progress);
        sampler.setSampleRate (ownRate);
        return ok;
    }

    auto& synth = processor.builtInSynth;
    synth.setSampleRate (settings.sampleRate);
    const bool ok = renderOfflineToWav (
        target, [&synth] (juce::AudioBuffer<float>& a, juce::MidiBuffer& m) { synth.renderBlock (a, m); }, notes,
        settings, progress);
    synth.setSampleRate (ownRate);
    return ok;
}

void OfflineAudioExport::end()
{
    if (! active)
        return;
    active = false;

    // The instrument was silenced by the render; the playing sketch starts
    // the notes under its play position again.
    processor.renderer.reset();
    processor.output.offlineRenderActive.store (false);
}

juce::String OfflineAudioExport::getInstanceTag() const
{
    return juce::String ((int) ::getpid()) + "-"
         + juce::String::toHexString ((juce::pointer_sized_int) &processor);
}
