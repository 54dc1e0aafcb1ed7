#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/CachedOverlay.h"
#include "pianoroll/view/ChordPanelControls.h"

// The rectangles of the controls the last frame drew, which the press
// handlers test. Each is empty while its control is not drawn; painting sets
// every one of them again each frame.
struct RollPaintedControls
{
    // Header settings row.
    juce::Rectangle<float> toolsMenuButtonBounds;
    juce::Rectangle<float> startBarValueBounds, startBarMinusBounds, startBarPlusBounds;
    juce::Rectangle<float> loopCountValueBounds, loopCountMinusBounds, loopCountPlusBounds;
    juce::Rectangle<float> playbackSwitchBounds, spaceSwitchBounds;

    // The reference image's settings panel.
    juce::Rectangle<float> imagePanelBounds;

    // Analysis of imported audio.
    juce::Rectangle<float> scanPanelBounds, scanCancelBounds;

    // Corner buttons and banners.
    juce::Rectangle<float> helpButtonBounds, linkButtonBounds, keyboardBannerBounds;
    // The quick-start card over the "?" button.
    juce::Rectangle<float> quickStartCardBounds;

    // The Stamp tool's Chords panel and its Create Custom Chord dialog.
    ChordPanelControls chordPanel;

    // Panels kept as images between frames whose look has not changed.
    CachedOverlay designPanelChrome, quickStartCard;
};
