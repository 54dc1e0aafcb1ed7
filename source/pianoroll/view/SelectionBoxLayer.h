#pragma once

#include <juce_graphics/juce_graphics.h>

#include "pianoroll/view/RollPaintContext.h"

// The dashed box around the selected notes with its eight handles.
void paintSelectionBoxLayer (juce::Graphics& g, const RollPaintContext& context);

// Whether the current tool shows the selection box at all.
bool toolShowsSelectionBox (const RollModel& model) noexcept;
