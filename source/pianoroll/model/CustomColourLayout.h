#pragma once

#include <array>
#include <vector>

#include <juce_graphics/juce_graphics.h>

// What the Custom Colors panel's layout depends on besides the roll's size.
struct CustomColourLayoutInput
{
    int rollWidth = 0;
    int rollHeight = 0;
    bool gradient = false;
    bool naming = false;
    bool notePointColour = false;       // the panel's note has its own point colour
    int savedDesignCount = 0;
};

// Where the Custom Colors panel draws each control for its current state.
// The painter draws into these rectangles and a press tests the same ones;
// rows past the panel's height cap continue below it, as they are drawn.
struct CustomColourLayout
{
    static constexpr float contentWidth = 276.0f;
    static constexpr float squareSize = 170.0f;

    juce::Rectangle<int> panel;
    float left = 0.0f, top = 0.0f;
    juce::Rectangle<float> square, hueBar, solid, gradient;
    bool topBottomShown = false;
    juce::Rectangle<float> topButton, bottomButton;
    juce::Rectangle<float> preview, hexText;
    std::array<juce::Rectangle<float>, 6> presets;
    float thicknessLabelY = 0.0f;
    juce::Rectangle<float> thicknessStrip, thicknessTrack, thicknessToggle;
    float pointLabelY = 0.0f;
    juce::Rectangle<float> pointAuto, pointCustom;
    bool pointSwatchesShown = false;
    std::array<juce::Rectangle<float>, 8> pointSwatches;
    float savedLabelY = 0.0f;
    juce::Rectangle<float> saveButton;
    juce::Rectangle<float> nameField, okButton;     // empty unless naming
    std::vector<juce::Rectangle<float>> designRows, deleteBoxes;
    juce::Rectangle<float> placeholder;             // "No saved designs", else empty
    juce::Rectangle<float> cancelButton, applyButton;
};

// The panel's rectangle: 300 wide, growing by 25 px per saved design up to
// the roll's height - 20, centred (integer division).
juce::Rectangle<int> getCustomColorsPanelBounds (int rollWidth, int rollHeight, bool naming, int savedDesignCount);

CustomColourLayout layoutCustomColours (const CustomColourLayoutInput& input);
