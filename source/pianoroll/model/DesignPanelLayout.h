#pragma once

#include <array>
#include <vector>

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/model/DesignPanelState.h"

// Where the DESIGN panel draws each control for a roll of a given size. The
// painter draws into these rectangles and a press tests the same ones, so
// the two cannot drift apart.
struct DesignPanelLayout
{
    static constexpr int maxTiles = 15;

    juce::Rectangle<float> panel, close;
    std::vector<juce::Rectangle<float>> tiles;      // at most maxTiles
    float themeSeparatorY = 0.0f;
    float customHeadingY = 0.0f;
    std::array<juce::Rectangle<float>, 5> customSwatches;
    bool barsShown = false;
    std::array<juce::Rectangle<float>, 3> bars;     // H, S, B; empty while no slot is chosen
    float layoutSeparatorY = 0.0f;
    std::array<juce::Rectangle<float>, 4> sliders;  // grid opacity, note thickness, point size, playhead opacity
    float playheadRowY = 0.0f;
    std::array<juce::Rectangle<float>, 8> playheadSwatches;
    float cleanUiRowY = 0.0f, flatRowY = 0.0f;
    juce::Rectangle<float> cleanUiSwitch, flatSwitch;

    float contentLeft() const noexcept { return panel.getX() + 20.0f; }

    // The panel's inside away from its rounded corners and its outline, on
    // whole pixels: what the panel, drawn over its veil, hides whole.
    juce::RectangleList<int> cover() const;

    // What a step of one of the four look sliders changes in a roll of
    // `rollArea`: the sliders' row and the roll around the panel, less the
    // header and the key strip for the three that only the grid's lines and
    // the notes read. Nothing else the panel draws reads those values.
    juce::RectangleList<int> sliderStepArea (DesignPanelState::Drag slider, juce::Rectangle<int> rollArea) const;
};

DesignPanelLayout layoutDesignPanel (int rollWidth, int rollHeight, int themeCount, bool slotChosen);
