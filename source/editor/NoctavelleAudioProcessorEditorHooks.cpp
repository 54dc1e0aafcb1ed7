#include "editor/NoctavelleAudioProcessorEditor.h"

#include "engine/NoteStore.h"
#include "pianoroll/model/ChordPreviewSettingsOf.h"
#include "pianoroll/model/TimelineEnd.h"
#include "platform/UserFolders.h"
#include "plugin/NoctavelleAudioProcessor.h"

// The callbacks through which the roll, the header and the file actions reach
// what only the editor holds together: the roll's own chord state for the
// preview, the roll's timer for a scan, the roll's time line for the export,
// the hosted plug-in for the debug dump and the unload menu.
void NoctavelleAudioProcessorEditor::wireProgramHooks()
{
    pianoRoll.chordPreviewSettings = [this] { return chordPreviewSettingsOf (pianoRoll.model.chords); };
    // The quick note menu's Copy is the Ctrl+C of the roll, lane range and all.
    pianoRoll.dialogs.copySelectedNotes = [this]
    {
        pianoRoll.keyPressed (juce::KeyPress ('c', juce::ModifierKeys::ctrlModifier, 0));
    };
#if JUCE_DEBUG
    pianoRoll.keyActions.dumpPluginState = [this]
    {
        processor.pluginHost.dumpPluginState (getUserFolders().getDesktopFolder().getChildFile ("noctavelle_plugin_state.bin"));
    };
#endif

    // The roll's timer polls the scanner while it is busy and stops once it
    // is idle; a slow poll is enough for a progress bar, and a timer already
    // running faster for something else keeps its pace.
    audioScan.onScanStarted = [this]
    {
        if (! pianoRoll.isTimerRunning())
            pianoRoll.startTimer (scanPollIntervalMs);
        pianoRoll.repaint();
    };
    // The roll's loop end is the live one; the processor's copy of it is
    // only written back when the editor closes.
    audioExport.timelineEnd = [this]
    {
        return getTimelineEndBeat (pianoRoll.model.playback, processor.noteStore.copyNotes(), false, 0.0);
    };

    // Dropped audio asks about the scan as Import Audio does; dropped note
    // files replace the sketch's notes as Import does, velocities kept.
    pianoRoll.fileHooks.promptAudioScan = [this] (const juce::File& file) { audioScan.promptScan (file); };
    pianoRoll.fileHooks.replaceNotesFromFile = [this] (const juce::File& file) { notesFiles.importDroppedFile (file); };

    synthTabButton.onRightClick = [this] (const juce::MouseEvent&) { showUnloadSynthMenu(); };
}

void NoctavelleAudioProcessorEditor::showUnloadSynthMenu()
{
    if (! processor.pluginHost.isPluginLoaded())
        return;
    juce::PopupMenu menu;
    menu.addSectionHeader (processor.pluginHost.getPluginName());
    menu.addSeparator();
    menu.addItem (1, "Unload Synth");
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&synthTabButton),
                        [safe = SafePointer<NoctavelleAudioProcessorEditor> (this)] (int result)
                        {
                            if (auto* editor = safe.getComponent())
                                editor->handleUnloadSynthMenuResult (result);
                        });
}

void NoctavelleAudioProcessorEditor::handleUnloadSynthMenuResult (int result)
{
    if (result != 1)
        return;
    unloadToBuiltInSynth();
    setActiveTab (pianoRollTab);
}
