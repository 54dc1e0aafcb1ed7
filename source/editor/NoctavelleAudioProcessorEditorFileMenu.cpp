// The FILE menu, the EXPORT button's choices and the choosers they open.

#include "editor/NoctavelleAudioProcessorEditor.h"
#include "files/MidiExport.h"
#include "gui/files/FileChoosers.h"
#include "gui/files/ChosenFile.h"
#include "pianoroll/commands/ReferenceImage.h"
#include "pianoroll/model/OverlayPainters.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "settings/KeyBindings.h"

// Reads the editor's and processor's current state once into a snapshot; the menu is built from
// these values and does not follow later changes while it is open.
juce::PopupMenu NoctavelleAudioProcessorEditor::createFileMenu() const
{
    FileMenuState state;
    state.canUndo = processor.noteStore.canUndo();
    state.canRedo = processor.noteStore.canRedo();
    state.hasScan = audioScan.hasScan();
    state.imageShown = pianoRoll.model.imageOverlay.visible;
    state.mpeRecordEnabled = processor.mpeRecordEnabled.load();
    state.oscilloscopeShown = pianoRoll.oscilloscope.isOpen();
    // The leading :: calls the namespace-level builder rather than this member of the same name,
    // which would recurse.
    return ::createFileMenu (state);
}

void NoctavelleAudioProcessorEditor::showFileMenu()
{
    // The answer may come after the editor has closed.
    createFileMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&fileButton),
                                    [safe = SafePointer<NoctavelleAudioProcessorEditor> (this)] (int id)
                                    {
                                        // The menu answers later, so the editor may be gone by
                                        // then; the SafePointer is null in that case and the
                                        // result is dropped. A dismissed menu gives 0, which falls
                                        // to the default case.
                                        if (auto* editor = safe.getComponent())
                                            editor->handleFileMenuResult (id);
                                    });
}

namespace
{
// "Help..." opens the command reference afresh, also over an open one.
void openHelpOverlay (PianoRollEditor& roll)
{
    // Clears the search, tab and scroll so the reference opens at its start even when it was
    // already open.
    auto& help = roll.model.helpKeys;
    help.searchText = {};
    help.tab = 0;
    help.scroll = 0.0f;
    // Leaving the shortcut editor this way cancels an unresolved conflict.
    if (help.editorOpen)
        getKeyBindings().restoreKeptModifiers();
    help.editorOpen = help.captureActive = false;
    help.statusText = {};
    // Setting helpOpen to the help painter is what makes the roll draw the overlay on its next
    // paint.
    roll.model.panels.helpOpen = overlayPainters::help;
    roll.repaint();
}

// The items that open one of the roll's own panels or its oscilloscope: the
// roll's page comes into view first, else they open behind the sound page.
bool opensOnTheRoll (int id)
{
    // These five ids are the ones that show something on the roll; every other item works from
    // either page.
    return id == designItem || id == cameraSettingsItem || id == helpItem || id == oscilloscopeItem || id == preferencesItem;
}
} // namespace

void NoctavelleAudioProcessorEditor::handleFileMenuResult (int id)
{
    // The tab is switched before the switch below runs, so the panel flag is set while the roll is
    // the visible page.
    if (opensOnTheRoll (id) && activeTab != pianoRollTab)
        setActiveTab (pianoRollTab);

    switch (id)
    {
        case newWorkspaceItem:  sketchFiles.confirmNewWorkspace(); break;
        case openSketchItem:    sketchFiles.showOpenSketchChooser(); break;
        case saveSketchItem:    sketchFiles.showSaveSketchChooser(); break;
        case undoItem:          undo(); break;
        case redoItem:          redo(); break;
        case importMidiItem:    notesFiles.showImportChooser(); break;
        case mergeMidiItem:     notesFiles.showMergeChooser(); break;
        case importAudioItem:   audioScan.showImportAudioChooser(); break;
        // The roll is repainted straight after the scan is cleared so the old scan is not left on
        // screen.
        case clearScanItem:     audioScan.clearScan(); pianoRoll.repaint(); break;
        case importImageItem:   launchImportImageChooser(); break;
        case clearImageItem:    clearImageOverlay(); break;
        case designItem:
            pianoRoll.model.panels.designPanelOpen = true;
            pianoRoll.repaint();
            break;
        case cameraSettingsItem:
            pianoRoll.model.panels.cameraSettingsOpen = true;
            pianoRoll.repaint();
            break;
        case midiRoutingItem:   showRoutingDialog(); break;
        case recordMpeItem:     showRecordMpeDialog(); break;
        case helpItem:          openHelpOverlay (pianoRoll); break;
        case oscilloscopeItem:
            // This is a toggle, so choosing the item while the oscilloscope is open closes it.
            pianoRoll.toggleOscilloscope();
            pianoRoll.repaint();
            break;
        case preferencesItem:
            pianoRoll.model.panels.preferencesOpen = true;
            pianoRoll.repaint();
            break;
        default:
            break;
    }
}

// The editor holds the chooser: a desktop chooser still open when the
// window closes goes with it.
void NoctavelleAudioProcessorEditor::launchImportImageChooser()
{
    // Assigning the member replaces any earlier chooser and keeps the new one alive for as long as
    // its asynchronous dialog is open.
    imageChooser = makeImportImageChooser();
    imageChooser->launchAsync (openFileFlags,
                               [safe = SafePointer<NoctavelleAudioProcessorEditor> (this)] (const juce::FileChooser& fc)
                               {
                                   if (auto* editor = safe.getComponent())
                                       editor->loadImageOverlay (chosenFile (fc, editor));
                               });
}

// A file with an empty path or a directory is ignored, so nothing is shown in those cases.
void NoctavelleAudioProcessorEditor::loadImageOverlay (const juce::File& file)
{
    // The same way as a dropped image: a GIF animates here too.
    if (file.getFullPathName().isNotEmpty() && ! file.isDirectory())
        pianoRoll.showReferenceImage (file);
}

void NoctavelleAudioProcessorEditor::clearImageOverlay()
{
    // The panel's stored bounds are emptied together with the overlay.
    referenceImage::clear (pianoRoll.model.imageOverlay);
    pianoRoll.paintedControls.imagePanelBounds = {};
    pianoRoll.repaint();
}

//==============================================================================
juce::File NoctavelleAudioProcessorEditor::exportMidiForDrag()
{
    // Writes a copy of the notes, with the output mode and bend range read at this moment, to a
    // temporary file that a drag can carry.
    return exportMidiToTempFile (processor.noteStore.copyNotes(), processor.output.midiOutputMode.load(),
                                 processor.output.monoBendRange.load());
}

bool NoctavelleAudioProcessorEditor::canExportAudio() const
{
    // Rendering audio needs a sound source: either a hosted plug-in or the active built-in synth.
    return processor.pluginHost.isPluginLoaded() || processor.output.builtInActive.load();
}

void NoctavelleAudioProcessorEditor::handleExportChoice (int id)
{
    // An id that matches none of the three export choices does nothing.
    if (id == MidiDragButton::exportMidiId)
    {
        sketchFiles.showExportMidiChooser();
    }
    else if (id == MidiDragButton::exportMpeId)
    {
        notesFiles.showExportMpeChooser();
    }
    else if (id == MidiDragButton::exportAudioId && canExportAudio())
    {
        // The audio path is taken only when canExportAudio passes; otherwise the branch below
        // warns instead.
        audioExport.exportAudioFile();
    }
    else if (id == MidiDragButton::exportAudioId && ! canExportAudio())
    {
        // The warning passes no callback, because its single button only closes it; it is tied to
        // this editor as its associated component.
        juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                          .withIconType (juce::MessageBoxIconType::WarningIcon)
                                          .withTitle ("Export Audio")
                                          .withMessage ("No synth loaded. Load a synth, built-in synth, or sampler "
                                                        "first to render audio.")
                                          .withButton ("OK")
                                          .withAssociatedComponent (this),
                                      nullptr);
    }
}
