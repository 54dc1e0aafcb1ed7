#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"
#include "pianoroll/view/RollPaintedControls.h"

// The header's settings row: the tools menu button, "Start At Bar:" and
// "Loop:" with their arrows, and the "Playback:" and "Space:" switches.
// Publishes the rectangle of every control it draws.
void paintPlaybackSettingsLayer (juce::Graphics& g, const RollPaintContext& context, RollPaintedControls& controls);

// The time after the timeline's end dimmed, its line and the loop flag.
void paintLoopEndLayer (juce::Graphics& g, const RollPaintContext& context);

// The reference image over the grid, at its place and scale.
void paintReferenceImageLayer (juce::Graphics& g, const RollPaintContext& context);

// The reference image's IMAGE settings panel; its rectangle is empty while
// no image is shown.
void paintImageOverlayPanelLayer (juce::Graphics& g, const RollPaintContext& context, RollPaintedControls& controls);

// The Link and "?" corner buttons (hidden under the quick-start overlay,
// their rectangles kept) and the small help button at the lower left.
void paintCornerButtonsLayer (juce::Graphics& g, const RollPaintContext& context, RollPaintedControls& controls);

// The banner over the note area while the host bypasses the plug-in.
void paintBypassBannerLayer (juce::Graphics& g, const RollPaintContext& context);

// "2" for a whole value, "2.25" otherwise.
juce::String headerValueText (double value);
