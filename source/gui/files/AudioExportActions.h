#pragma once

#include <functional>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "files/OfflineRender.h"
#include "files/OfflineExporter.h"
#include "gui/files/FileServices.h"

class AudioExportResultComp;
class AudioExportThread;

// The editor's audio export: renders the sketch to WAV through the sounding
// instrument with a progress window, then shows the result dialog, from
// which the file is dragged out or saved with "Save As...".
//
// The render lands in this instance's own file in the private export
// folder; this instance's older renders go only once a new one succeeded.
// Every failure is reported in a box titled "Export Audio". Message thread
// only.
class AudioExportActions
{
public:
    AudioExportActions (FileServices services, juce::Component& parent);
    ~AudioExportActions();

    AudioExportActions (const AudioExportActions&) = delete;
    AudioExportActions& operator= (const AudioExportActions&) = delete;

    static constexpr const char* title = "Export Audio";

    // Where the sketch ends, in beats; the editor points it at the roll's
    // time line. Unset: the manual loop end, else the notes rounded up to bars.
    std::function<double()> timelineEnd;

    // Starts an export; does nothing while one runs.
    void exportAudioFile();
    bool isExporting() const noexcept { return renderThread != nullptr; }

    // The result dialog's answer: 1 opens the "Save Audio As" chooser.
    void onExportResultDialogClosed (int result);
    // Gives the name the ".wav" extension, asks as every save does
    // (`saveToChosenName`) and copies the last render there, beside and
    // renamed over the target; a failure is reported.
    void saveRenderedAudioAs (const juce::File& chosen);

    juce::File getRenderedFile() const { return renderedFile; }
    AudioExportResultComp* getResultPanel() const noexcept { return resultPanel.get(); }

    std::unique_ptr<juce::FileChooser> saveChooser;

private:
    double defaultTimelineEnd() const;
    void finishExport (const juce::File& file, const OfflineRenderSettings& settings, OfflineExportResult result,
                       bool cancelled);
    void showResult (const juce::File& file, const OfflineRenderSettings& settings);
    void showBox (juce::MessageBoxIconType icon, const juce::String& message);
    // The dialog keeps a plain pointer to the panel: the panel leaves it
    // before it is deleted, and the dialog goes with it.
    void closeResultDialog();

    FileServices services;
    juce::Component::SafePointer<juce::Component> parent;
    std::unique_ptr<OfflineExporter> exporter;
    std::unique_ptr<AudioExportThread> renderThread;
    std::unique_ptr<AudioExportResultComp> resultPanel;
    juce::Component::SafePointer<juce::AlertWindow> resultDialog;
    juce::File renderedFile;

    JUCE_DECLARE_WEAK_REFERENCEABLE (AudioExportActions)
};
