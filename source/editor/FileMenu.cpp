/*
 * Assembles the FILE menu from a state snapshot. Each item carries a fixed FileMenuId value, so
 * the id the menu returns identifies the item no matter how the items are ordered or separated.
 */
#include "editor/FileMenu.h"

juce::PopupMenu createFileMenu (const FileMenuState& state)
{
    juce::PopupMenu menu;
    menu.addItem (newWorkspaceItem, "New Workspace");
    menu.addItem (openSketchItem, "Open Sketch (.nv)...");
    menu.addItem (saveSketchItem, "Save Sketch (.nv)...");
    menu.addSeparator();
    // Undo and Redo are greyed out unless the snapshot allows them. The shortcut shown is only
    // part of the item text: adding the item registers no key.
    menu.addItem (undoItem, "Undo        Ctrl+Z", state.canUndo);
    menu.addItem (redoItem, "Redo        Ctrl+Y", state.canRedo);
    menu.addSeparator();
    menu.addItem (importMidiItem, "Import MIDI / MPE...");
    menu.addItem (mergeMidiItem, "Merge MIDI / MPE...");
    menu.addItem (importAudioItem, "Import Audio...");
    // Clear Scan and Clear Image are enabled only while there is a scan or a shown image to clear.
    menu.addItem (clearScanItem, "Clear Scan", state.hasScan);
    menu.addItem (importImageItem, "Import Image...");
    menu.addItem (clearImageItem, "Clear Image", state.imageShown);
    menu.addSeparator();
    // A ticked state swaps in a different text rather than setting the menu's tick flag. The
    // literals are UTF-8 bytes, so they go through fromUTF8.
    menu.addItem (oscilloscopeItem, juce::String::fromUTF8 (state.oscilloscopeShown ? "\xe2\x9c\x93 Oscilloscope  (O)"
                                                                                    : "Oscilloscope  (O)"));
    menu.addItem (midiRoutingItem, "MIDI Routing...");
    menu.addItem (recordMpeItem, juce::String::fromUTF8 (state.mpeRecordEnabled ? "\xe2\x9c\x93 Record MPE Controller"
                                                                               : "Record MPE Controller..."));
    menu.addItem (designItem, "Design...");
    menu.addSeparator();
    menu.addItem (preferencesItem, "Preferences...");
    menu.addItem (cameraSettingsItem, juce::String::fromUTF8 ("\xf0\x9f\x8e\xa5 Camera Settings..."));
    menu.addItem (helpItem, "Help...");
    return menu;
}
