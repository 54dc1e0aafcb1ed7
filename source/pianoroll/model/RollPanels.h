#pragma once

#include "pianoroll/model/CameraPanelState.h"
#include "pianoroll/model/CustomColourState.h"
#include "pianoroll/model/DesignPanelState.h"
#include "pianoroll/model/ScanPanelState.h"

// The panels and overlays the roll paints over itself, each shown while its
// flag is set.
struct RollPanels
{
    bool quickStartOpen = false;              // set from showQuickStartOnOpen
    bool helpOpen = false;
    bool linkPanelOpen = false;
    bool playbackPanelExpanded = false;       // the bottom playback settings panel is open
    bool designPanelOpen = false;
    bool cameraSettingsOpen = false;
    bool preferencesOpen = false;
    bool trackpadSliderDragging = false;      // the Preferences speed slider follows the pointer
    bool dropHintVisible = false;             // files are dragged over the roll
    DesignPanelState design;
    CustomColourState customColours;
    CameraPanelState camera;
    ScanPanelState scan;
};
