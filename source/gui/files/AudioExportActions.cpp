/*
 * Exports the sketch as audio. exportAudioFile checks for a sound source, makes this instance's
 * export file and starts an AudioExportThread. When the render ends, finishExport gets the result
 * through a weakly held callback. A successful render opens a modal result dialog holding an
 * AudioExportResultComp. Its "Save As..." answer leads through a save chooser to a copy of
 * renderedFile. exporter->begin and end bracket each render, and one render runs at a time while
 * renderThread is set.
 */
#include "gui/files/AudioExportActions.h"

#include "files/AudioExportFiles.h"
#include "files/MidiExport.h"
#include "gui/files/AudioExportResultComp.h"
#include "gui/files/AudioExportThread.h"
#include "gui/files/FileChoosers.h"
#include "gui/files/ChosenFile.h"
#include "gui/files/SaveTarget.h"
#include "pianoroll/model/TimelineEnd.h"

namespace
{
const char* const wavExtension = ".wav";
const char* const noSynthMessage = "No synth loaded. Load a synth, built-in synth, or sampler first to render audio.";
const char* const failedMessage = "Failed to render audio. Make sure a synth is loaded and try again.";
const char* const silentMessage = "Failed to render audio. The loaded synth produced no sound: check its sound "
                                  "and volume and try again.";

juce::String durationTextOf (const OfflineRenderSettings& s)
{
    // Seconds are end beat over beats per second plus the tail: 16 beats at 120 BPM with a 2 s
    // tail give "10.0s".
    return juce::String (s.endBeat / (s.tempo / 60.0) + s.tailSeconds, 1) + "s";
}

juce::String sizeTextOf (const juce::File& file)
{
    // Bytes over 1048576 with one decimal, and a negative size reads as 0: 5242880 bytes give "5.0
    // MB".
    return juce::String ((double) juce::jmax<juce::int64> (0, file.getSize()) / 1048576.0, 1) + " MB";
}
} // namespace

AudioExportActions::AudioExportActions (FileServices s, juce::Component& parentComponent)
    : services (std::move (s)), parent (&parentComponent), exporter (services.makeExporter())
{
}

AudioExportActions::~AudioExportActions()
{
    // Stops a running render (and gives the instrument back) before the
    // exporter goes.
    renderThread.reset();
    exporter->end();
    closeResultDialog();
}

void AudioExportActions::closeResultDialog()
{
    if (auto* dialog = resultDialog.getComponent())
    {
        // The panel is taken out first so the dialog holds no pointer to it when resultPanel frees
        // it below.
        for (int i = dialog->getNumCustomComponents(); --i >= 0;)
            dialog->removeCustomComponent (i);
        // A modal dialog is dismissed and deleted by the modal manager.
        if (dialog->isCurrentlyModal (false))
            dialog->exitModalState (0);
        else
            delete dialog;
    }
    resultPanel.reset();
}

double AudioExportActions::defaultTimelineEnd() const
{
    RollPlayback playback;
    playback.loopEndBeat = services.viewState.loopEndBeat;
    playback.loopEndManual = services.viewState.loopEndManual;
    return getTimelineEndBeat (playback, services.noteStore.copyNotes(), false, 0.0);
}

void AudioExportActions::exportAudioFile()
{
    // renderThread stays set from launch until finishExport moves it out, so a second request
    // while rendering is ignored.
    if (isExporting())
        return;

    if (! exporter->hasSoundSource())
    {
        showBox (juce::MessageBoxIconType::InfoIcon, noSynthMessage);
        return;
    }

    // The editor's time line wins when it is set.
    const auto settings = exporter->makeSettings (timelineEnd ? timelineEnd() : defaultTimelineEnd());
    const auto file = AudioExportFiles::makeAudioExportFile (exporter->getInstanceTag());
    // An empty File means no export file could be made; this is reported before begin, so begin is
    // never left without its end.
    if (file == juce::File())
    {
        showBox (juce::MessageBoxIconType::WarningIcon, failedMessage);
        return;
    }

    exporter->begin();
    // The weak reference makes a completion that arrives after this object is gone do nothing.
    auto done = [weak = juce::WeakReference<AudioExportActions> (this), file, settings] (OfflineExportResult result,
                                                                                        bool cancelled) {
        if (auto* self = weak.get())
            self->finishExport (file, settings, result, cancelled);
    };
    renderThread = std::make_unique<AudioExportThread> (*exporter, file, services.noteStore.copyNotes(), settings,
                                                        std::move (done), parent.getComponent());
    renderThread->launchThread();
}

void AudioExportActions::finishExport (const juce::File& file, const OfflineRenderSettings& settings,
                                       OfflineExportResult result, bool cancelled)
{
    exporter->end();
    // Called from the thread's own completion: it goes on a later turn.
    juce::MessageManager::callAsync ([finished = std::shared_ptr<AudioExportThread> (std::move (renderThread))] {});

    // A cancelled render shows no box at all.
    if (cancelled)
        return;

    // A synth is there but gave nothing: telling the person to load one
    // would send them after the wrong fault.
    if (result == OfflineExportResult::silent)
    {
        showBox (juce::MessageBoxIconType::WarningIcon, silentMessage);
        return;
    }
    // A render reported as done but with no file on disk also counts as a failure.
    if (result != OfflineExportResult::rendered || ! file.existsAsFile())
    {
        showBox (juce::MessageBoxIconType::WarningIcon, failedMessage);
        return;
    }

    // Only now, with the new file in place, are this instance's older renders removed.
    AudioExportFiles::deleteOlderRenders (exporter->getInstanceTag(), file);
    renderedFile = file;
    showResult (file, settings);
}

void AudioExportActions::showResult (const juce::File& file, const OfflineRenderSettings& settings)
{
    // Any earlier dialog lets go of the old panel before reassigning resultPanel frees it.
    closeResultDialog();
    resultPanel = std::make_unique<AudioExportResultComp> (file.getFullPathName(), durationTextOf (settings),
                                                           sizeTextOf (file));

    // The window is deleted by the modal manager on dismissal (the last enterModalState argument);
    // resultDialog only tracks it.
    auto* window = new juce::AlertWindow (title, {}, juce::MessageBoxIconType::NoIcon, parent.getComponent());
    resultDialog = window;
    window->addCustomComponent (resultPanel.get());
    window->addButton ("Save As...", 1);
    window->addButton ("Close", 0);
    window->enterModalState (true, juce::ModalCallbackFunction::create ([weak = juce::WeakReference<AudioExportActions> (this)] (int result) {
                                 if (auto* self = weak.get())
                                     self->onExportResultDialogClosed (result);
                             }),
                             true);
}

void AudioExportActions::onExportResultDialogClosed (int result)
{
    // Only "Save As..." (1) goes on; "Close" (0) and any other answer end here.
    if (result != 1)
        return;

    // The chooser is kept as a member because an async chooser must outlive its launch until its
    // callback runs.
    saveChooser = makeSaveAudioChooser ({});
    saveChooser->launchAsync (saveFileFlags,
                              [weak = juce::WeakReference<AudioExportActions> (this)] (const juce::FileChooser& fc) {
                                  if (auto* self = weak.get())
                                      self->saveRenderedAudioAs (chosenFile (fc, self->parent, wavExtension));
                              });
}

void AudioExportActions::saveRenderedAudioAs (const juce::File& chosen)
{
    saveToChosenName (chosen, { title, wavExtension, parent },
                      [weak = juce::WeakReference<AudioExportActions> (this)] (const juce::File& target)
                      {
                          juce::String why;
                          // The copy is attempted only while this object still exists; on failure
                          // `why` carries the reason into the box.
                          if (auto* self = weak.get(); self != nullptr && ! saveExportCopy (self->renderedFile, target, &why))
                              self->showBox (juce::MessageBoxIconType::WarningIcon,
                                             "Failed to save audio to:\n" + target.getFullPathName() + "\n\n" + why);
                      });
}

void AudioExportActions::showBox (juce::MessageBoxIconType icon, const juce::String& message)
{
    const auto options = juce::MessageBoxOptions()
                             .withIconType (icon)
                             .withTitle (title)
                             .withMessage (message)
                             .withAssociatedComponent (parent.getComponent())
                             .withButton (TRANS ("OK"));
    juce::AlertWindow::showAsync (options, nullptr);
}
