#include "plugin/OfflineAudioExport.h"

#include <algorithm>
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

    if (processor.pluginHost.isPluginLoaded())
    {
        source = Source::hosted;
        processor.pluginHost.setPlayHead (nullptr);
        processor.pluginHost.prepare (renderSampleRate, renderBlockSize);
    }
    else if (! processor.output.builtInActive.load())
        source = Source::none;
    else if (processor.output.builtInIsSampler.load())
    {
        source = Source::sampler;
        processor.builtInSampler.setSampleRate (renderSampleRate);
    }
    else
    {
        source = Source::synth;
        processor.builtInSynth.setSampleRate (renderSampleRate);
    }
}

OfflineExportResult OfflineAudioExport::render (const juce::File& target, const std::vector<NoteData>& notes,
                                 const OfflineRenderSettings& settings, const RenderProgress& progress)
{
    jassert (active);
    RenderBlockCallback callback;
    switch (source)
    {
        case Source::hosted:
        {
            auto& host = processor.pluginHost;
            if (! host.isPluginLoaded())
                return OfflineExportResult::failed;
            // The render sends its own configuration first; a zone the load
            // queued would follow it and reset the member channels' ranges.
            callback = [&host] (juce::AudioBuffer<float>& a, juce::MidiBuffer& m) { host.processBlockAlone (a, m); };
            break;
        }
        case Source::sampler:
        {
            auto& sampler = processor.builtInSampler;
            callback = [&sampler] (juce::AudioBuffer<float>& a, juce::MidiBuffer& m) { sampler.renderBlock (a, m); };
            break;
        }
        case Source::synth:
        {
            auto& synth = processor.builtInSynth;
            callback = [&synth] (juce::AudioBuffer<float>& a, juce::MidiBuffer& m) { synth.renderBlock (a, m); };
            break;
        }
        case Source::none:
            return OfflineExportResult::failed;
    }

    // A render that should have sounded and left only zeros in the file
    // failed: it is not reported as a rendered file.
    float peak = 0.0f;
    auto listened = [inner = std::move (callback), &peak] (juce::AudioBuffer<float>& a, juce::MidiBuffer& m) {
        inner (a, m);
        for (int channel = 0; channel < a.getNumChannels(); ++channel)
            peak = std::max (peak, a.getMagnitude (channel, 0, a.getNumSamples()));
    };
    // Rendered beside the target, which only a good render replaces.
    juce::TemporaryFile beside (target, juce::TemporaryFile::useHiddenFile);
    if (! renderOfflineToWav (beside.getFile(), std::move (listened), notes, settings, progress))
        return OfflineExportResult::failed;
    if (! renderedWavHoldsSound (beside.getFile(), peak, settings.bitsPerSample) && shouldSound (notes, settings))
        return OfflineExportResult::silent;
    return beside.overwriteTargetFileWithTemporary() ? OfflineExportResult::rendered : OfflineExportResult::failed;
}

// Notes lie in the rendered span and the instrument is not turned down to
// silence (a hosted plug-in's own volume is not known: it should sound).
bool OfflineAudioExport::shouldSound (const std::vector<NoteData>& notes, const OfflineRenderSettings& settings) const
{
    const bool anyNote = std::any_of (notes.begin(), notes.end(), [&settings] (const NoteData& n) {
        return n.startBeat < settings.endBeat && n.startBeat + n.lengthBeats > settings.startBeat;
    });
    switch (source)
    {
        case Source::hosted: return anyNote;
        case Source::sampler: return anyNote && processor.builtInSampler.hasSample() && processor.builtInSampler.getTargetGain() > 0.0f;
        case Source::synth: return anyNote && processor.builtInSynth.getTargetGain() > 0.0f;
        case Source::none: return false;
    }
    return false;
}

void OfflineAudioExport::end()
{
    if (! active)
        return;
    active = false;

    const double ownRate = processor.sampleRate > 0.0 ? processor.sampleRate : renderSampleRate;
    const int ownBlock = processor.blockSize > 0 ? processor.blockSize : renderBlockSize;
    switch (source)
    {
        case Source::hosted: processor.pluginHost.prepare (ownRate, ownBlock); break;
        case Source::sampler: processor.builtInSampler.setSampleRate (ownRate); break;
        case Source::synth: processor.builtInSynth.setSampleRate (ownRate); break;
        case Source::none: break;
    }
    source = Source::none;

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
