#pragma once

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
};
