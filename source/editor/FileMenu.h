#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The header's FILE menu: its items, ids and the rules that enable or tick
// them, built from a snapshot of the state they depend on.
enum FileMenuId
{
    importMidiItem = 1,
    undoItem = 4,
    redoItem = 5,
    designItem = 6,
    importAudioItem = 7,
    clearScanItem = 8,
    importImageItem = 10,
    clearImageItem = 11,
    mergeMidiItem = 13,
    helpItem = 14,
    preferencesItem = 15,
    newWorkspaceItem = 16,
    oscilloscopeItem = 17,
    midiRoutingItem = 18,
    recordMpeItem = 19,
    openSketchItem = 20,
    saveSketchItem = 21,
    cameraSettingsItem = 22
};

struct FileMenuState
{
    bool canUndo = false;
    bool canRedo = false;
    bool hasScan = false;             // the audio scanner holds a scan
    bool imageShown = false;          // the roll's reference image is shown
    bool oscilloscopeShown = false;
    bool mpeRecordEnabled = false;
};

// The ticked forms are the texts themselves: the menu's own tick is not used.
juce::PopupMenu createFileMenu (const FileMenuState& state);
