/*
 * Runs the audio-scan commands on the message thread. showImportAudioChooser keeps a chooser, and
 * its answer passes through chosenFile to promptScan, which asks for confirmation in an
 * asynchronous box. The box's answer reaches scanAudioPromptResult, which starts the scan on the
 * shared scanner and repaints the parent. Each asynchronous step holds only a weak reference, so
 * an answer that arrives after these actions are destroyed does nothing. hasScan and clearScan act
 * on the scanner's current result directly.
 */
#include "gui/files/AudioScanActions.h"

#include "gui/files/FileChoosers.h"
#include "gui/files/ChosenFile.h"

AudioScanActions::AudioScanActions (FileServices s, juce::Component& parentComponent)
    : services (std::move (s)), parent (&parentComponent)
{
}

AudioScanActions::~AudioScanActions() = default;

void AudioScanActions::showImportAudioChooser()
{
    // Held here, outside the editor's chooser slots: a desktop chooser still
    // open when the window closes goes with it.
    chooser = makeImportAudioChooser();
    // If these actions are gone the answer is dropped; a cancelled or refused answer reaches
    // promptScan as an empty file, which it ignores.
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                          [weak = juce::WeakReference<AudioScanActions> (this)] (const juce::FileChooser& fc) {
                              if (auto* self = weak.get())
                                  self->promptScan (chosenFile (fc, self->parent));
                          });
}

void AudioScanActions::promptScan (const juce::File& file)
{
    if (file.getFullPathName().isEmpty() || file.isDirectory())
        return;

    // The tempo is read once, when the box is shown, and captured with the file; a value of 0.0 or
    // below falls back to 120, so the scan always gets a positive tempo.
    const double tempo = services.transport.hostBpm.load();
    const double bpm = tempo > 0.0 ? tempo : 120.0;
    const auto options = juce::MessageBoxOptions()
                             .withIconType (juce::MessageBoxIconType::InfoIcon)
                             .withTitle ("Scan Audio")
                             .withMessage ("This will analyze the audio file and visually map its frequencies onto the "
                                           "piano roll as a spectrogram overlay.\n\nThe scan may take a moment and "
                                           "could cause brief lag while processing.\n\nFile: "
                                           + file.getFileName())
                             .withAssociatedComponent (parent.getComponent())
                             .withButton ("Scan")
                             .withButton ("Cancel");
    juce::AlertWindow::showAsync (options, [weak = juce::WeakReference<AudioScanActions> (this), file, bpm] (int result) {
        if (auto* self = weak.get())
            self->scanAudioPromptResult (result, file, bpm);
    });
}

void AudioScanActions::scanAudioPromptResult (int result, const juce::File& file, double bpm)
{
    // Buttons count from the first added: 1 is "Scan"; "Cancel" or closing the box gives another
    // result and changes nothing.
    if (result != 1)
        return;

    services.audioScanner.startScan (file.getFullPathName(), bpm, 0.0);
    if (onScanStarted)
        onScanStarted();
    // parent is a SafePointer, so it is null once its component has been deleted.
    if (parent != nullptr)
        parent->repaint();
}

bool AudioScanActions::hasScan() const
{
    return services.audioScanner.hasScan();
}

void AudioScanActions::clearScan()
{
    services.audioScanner.clear();
    if (parent != nullptr)
        parent->repaint();
}
