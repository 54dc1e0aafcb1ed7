#pragma once

#include <optional>

#include "pianoroll/input/RollHover.h"

// An open panel owns the pointer over the part of the roll it takes presses
// from: the roll shows only the panel's own cursor there, and nothing under
// it (no note hover, tool cursor or status hint). The order is the press
// order: the quick-start card over its own rectangle, then the panels that
// take every press.
std::optional<RollHoverResult::Cursor> panelCursorAt (const RollEditContext& context,
                                                      const RollPaintedControls& controls, juce::Point<float> at);

// The buttons that float over the roll (the corner "?" and link buttons, the
// small help icon, the computer-keyboard banner): true over one of them.
bool isOverFloatingButton (const RollEditContext& context, const RollPaintedControls& controls, juce::Point<float> at);
