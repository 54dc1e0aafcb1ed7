#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/files/FileServices.h"

// The FILE menu's "Import Audio..." and "Clear Scan": choose an audio file,
// confirm the scan in the "Scan Audio" box, start it on the processor's
// scanner; drop the scan again. Message thread only.
class AudioScanActions
{
public:
    AudioScanActions (FileServices services, juce::Component& parent);
    ~AudioScanActions();

    AudioScanActions (const AudioScanActions&) = delete;
    AudioScanActions& operator= (const AudioScanActions&) = delete;

    // Called once a scan has started, so the roll can poll its progress.
    std::function<void()> onScanStarted;

    // "Import Audio for Scan", from the user's music folder.
    void showImportAudioChooser();
    // The "Scan Audio" question for a chosen or dropped file; nothing for an
    // empty path or a folder.
    void promptScan (const juce::File& file);
    // The question's answer: 1 starts the scan at the tempo taken when the
    // question was shown, from beat 0.
    void scanAudioPromptResult (int result, const juce::File& file, double bpm);

    // "Clear Scan" is enabled while a scan is shown.
    bool hasScan() const;
    void clearScan();

private:
    FileServices services;
    juce::Component::SafePointer<juce::Component> parent;
    std::unique_ptr<juce::FileChooser> chooser;

    JUCE_DECLARE_WEAK_REFERENCEABLE (AudioScanActions)
};
