#pragma once

#include <vector>

#include <juce_core/juce_core.h>

#include "engine/NoteData.h"
#include "files/OfflineRender.h"

// How a render ended. `silent`: the instrument that was to sound it gave
// only silence where notes should have sounded, so no file was made.
enum class OfflineExportResult
{
    rendered,
    failed,
    silent
};

// A render of the sketch to a WAV file through whatever sounds it. The file
// actions drive one without knowing the processor that lends its instrument.
//
// begin() and end() run on the message thread and bracket the renders;
// render() may run on any thread between them.
class OfflineExporter
{
public:
    virtual ~OfflineExporter() = default;

    // Something is there to sound the render.
    virtual bool hasSoundSource() const noexcept = 0;
    // The render as playback would sound, of the notes up to endBeat.
    virtual OfflineRenderSettings makeSettings (double endBeat) const = 0;
    virtual void begin() = 0;
    // `failed` also when the render was stopped.
    virtual OfflineExportResult render (const juce::File& target, const std::vector<NoteData>& notes,
                         const OfflineRenderSettings& settings, const RenderProgress& progress = {}) = 0;
    virtual void end() = 0;
    // A name part that sets this instance's renders apart from others'.
    virtual juce::String getInstanceTag() const = 0;
};
