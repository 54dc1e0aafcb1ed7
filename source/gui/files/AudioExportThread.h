#pragma once

#include <atomic>
#include <functional>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "engine/NoteData.h"
#include "files/OfflineExporter.h"
#include "files/OfflineRender.h"

// Runs one offline render off the message thread behind the framework's
// progress window ("Export Audio", with a progress bar and Cancel), so the
// editor stays responsive and the user can stop a long render.
class AudioExportThread : public juce::ThreadWithProgressWindow
{
public:
    // (how the render ended, cancelled by the user); on the message thread,
    // once.
    using Completion = std::function<void (OfflineExportResult, bool)>;

    AudioExportThread (OfflineExporter& exporter, juce::File target, std::vector<NoteData> notes,
                       OfflineRenderSettings settings, Completion onComplete, juce::Component* centreAround);
    ~AudioExportThread() override;

    void run() override;
    void threadComplete (bool userPressedCancel) override;

private:
    // The framework's progress value is a plain double its bar reads on the
    // message thread: the render reports into an atomic, and this timer
    // hands it over on the message thread.
    struct ProgressForwarder : juce::Timer
    {
        explicit ProgressForwarder (AudioExportThread& t) : owner (t) {}
        void timerCallback() override { owner.setProgress (owner.done.load()); }
        AudioExportThread& owner;
    };

    OfflineExporter& exporter;
    const juce::File target;
    const std::vector<NoteData> notes;
    const OfflineRenderSettings settings;
    Completion onComplete;
    std::atomic<OfflineExportResult> result { OfflineExportResult::failed };
    std::atomic<double> done { 0.0 };
    ProgressForwarder forwarder { *this };
};
