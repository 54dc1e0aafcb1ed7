#include "gui/files/AudioExportThread.h"

namespace
{
// The render checks for a stop after every block, so a stop is waited for
// without a limit: the framework kills a thread still running after one,
// which aborts the process.
constexpr int stopTimeoutMs = -1;
} // namespace

AudioExportThread::AudioExportThread (OfflineExporter& e, juce::File file, std::vector<NoteData> n,
                                      OfflineRenderSettings s, Completion completion, juce::Component* centreAround)
    : juce::ThreadWithProgressWindow ("Export Audio", true, true, stopTimeoutMs, {}, centreAround),
      exporter (e), target (std::move (file)), notes (std::move (n)), settings (s), onComplete (std::move (completion))
{
    setStatusMessage ("Rendering audio...");
    forwarder.startTimer (50);
}

AudioExportThread::~AudioExportThread()
{
    forwarder.stopTimer();
    stopThread (stopTimeoutMs);
}

void AudioExportThread::run()
{
    result.store (exporter.render (target, notes, settings, [this] (double fraction) {
        done.store (fraction);
        return ! threadShouldExit();
    }));
}

void AudioExportThread::threadComplete (bool userPressedCancel)
{
    forwarder.stopTimer();
    if (onComplete)
        onComplete (userPressedCancel ? OfflineExportResult::failed : result.load(), userPressedCancel);
}
