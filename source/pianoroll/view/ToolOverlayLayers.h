#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"

// The state of the current tool, drawn around the notes: the camera path
// (under them), then over them the rubber band of a box selection, the
// dashed selection box with its eight handles, and the Cut stroke.
void paintCameraPathLayer (juce::Graphics& g, const RollPaintContext& context);
void paintMarqueeLayer (juce::Graphics& g, const RollPaintContext& context);
void paintSelectionBoxLayer (juce::Graphics& g, const RollPaintContext& context);
void paintCutLineLayer (juce::Graphics& g, const RollPaintContext& context);

// Whether the current tool shows the selection box at all.
bool toolShowsSelectionBox (const RollModel& model) noexcept;
