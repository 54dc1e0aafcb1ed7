#pragma once

#include <cstdint>
#include <vector>

#include <juce_graphics/juce_graphics.h>

// The panels and overlays the roll paints over itself. Each shows while its
// flag is set; an open panel other than the quick-start overlay takes every
// press.
struct RollPanels
{
    bool quickStartOpen = false;              // set from showQuickStartOnOpen
    bool designPanelOpen = false;
    bool preferencesOpen = false;
    bool cameraSettingsOpen = false;
    bool linkPanelOpen = false;
    bool exprDefaultsOpen = false;
    bool customColorsOpen = false;
    int customColorsNoteId = -1;
    bool helpOverlayOpen = false;
    int helpTab = 0;
    float helpScroll = 0.0f;
    juce::String shortcutSearchText;
    bool shortcutEditorOpen = false;
    int captureActionId = -1;
    bool captureActive = false;
    bool captureAltKey = false;
    juce::String shortcutStatusText;
    bool customChordDialogOpen = false;
};

// One frame of an animated reference image.
struct ImageOverlayFrame
{
    juce::Image image;
    int delayMs = 0;
};

// A reference image laid over the notes.
struct ImageOverlay
{
    juce::Image image;
    bool visible = false;
    float opacity = 0.5f;
    float posX = 0.0f;                        // left edge in beats
    float posY = 60.0f;                       // top pitch row
    float scaleW = 1.0f;
    float scaleH = 1.0f;
    bool locked = true;
    std::vector<ImageOverlayFrame> frames;    // empty for a still image
    int frameIndex = 0;
    double frameElapsedMs = 0.0;
    std::uint32_t lastTickMs = 0;
};

struct HsvColour
{
    float hue = 0.33f;
    float saturation = 0.7f;
    float brightness = 0.75f;
};

// What the Custom Colors panel is editing.
struct CustomColoursEditor
{
    bool designGradient = false;
    bool designEditingBottom = false;
    HsvColour customHsv;
    std::uint32_t designColourA = 0xFF22C55E;
    std::uint32_t designColourB = 0xFF16A34A;
    bool namingDesign = false;
    juce::String designNameText;
};

// Rectangles of the panel controls as last painted, hit-tested by the press
// handlers. An item that was never painted, or is hidden, has an empty
// rectangle and takes no press. The painters add their own controls here.
struct PaintedControls
{
    juce::Rectangle<int> playbackPanel;
    juce::Rectangle<int> preferencesPanel;
    juce::Rectangle<int> cameraSettingsPanel;
    juce::Rectangle<int> designPanel;
    juce::Rectangle<int> exprDefaultsPanel;
    juce::Rectangle<int> imagePanel;
    juce::Rectangle<int> scanPanel;
    std::vector<juce::Rectangle<int>> helpTabs;
    juce::Rectangle<int> chordPanel;
    juce::Rectangle<int> customChordDialog;
};
