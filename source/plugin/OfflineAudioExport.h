#pragma once

#include <vector>

#include <juce_core/juce_core.h>

#include "engine/NoteData.h"
#include "files/OfflineExporter.h"
#include "files/OfflineRender.h"

class NoctavelleAudioProcessor;

// Renders the sketch through the processor's sounding instrument (the hosted
// plug-in, the built-in sampler or the built-in synthesizer) into a WAV
// file, while the processor's own blocks stay silent.
//
// The instrument has one user at a time: begin() raises the processor's
// offline flag and waits until the audio thread has left any block it was
// in (a block that starts later sees the flag and leaves the instrument
// alone); end() gives the instrument back at the processor's own rate and
// lets the playing sketch restart the notes under its play position, so
// playback goes on as it was. render() may run on any thread between them.
class OfflineAudioExport : public OfflineExporter
{
public:
    static constexpr double renderSampleRate = 44100.0;
    static constexpr int renderBlockSize = 512;

    explicit OfflineAudioExport (NoctavelleAudioProcessor& processor);
    ~OfflineAudioExport() override;

    OfflineAudioExport (const OfflineAudioExport&) = delete;
    OfflineAudioExport& operator= (const OfflineAudioExport&) = delete;

    // A plug-in is hosted or a built-in instrument is active.
    bool hasSoundSource() const noexcept override;

    // The render as playback would sound: the processor's tempo, output
    // mode and bend ranges, the notes up to endBeat plus two seconds.
    OfflineRenderSettings makeSettings (double endBeat) const override;

    // Message thread: takes the instrument from the audio thread and sets
    // it up for renderSampleRate and renderBlockSize.
    void begin() override;
    // Any thread, between begin() and end(), with settings at the render
    // rate and block size. `failed` when the render failed or was stopped
    // or the plug-in that was to sound it is gone, `silent` when notes that
    // should have sounded came out silent; an existing file is then left as
    // it was.
    OfflineExportResult render (const juce::File& target, const std::vector<NoteData>& notes, const OfflineRenderSettings& settings,
                 const RenderProgress& progress = {}) override;
    // Message thread: the instrument back at the processor's own rate.
    void end() override;

    // A name part that sets this instance's renders apart from those of
    // other instances and processes sharing the folder.
    juce::String getInstanceTag() const override;

private:
    enum class Source
    {
        none,
        hosted,
        sampler,
        synth
    };

    bool shouldSound (const std::vector<NoteData>& notes, const OfflineRenderSettings& settings) const;

    NoctavelleAudioProcessor& processor;
    bool active = false;
    Source source = Source::none;
};
