#pragma once

#include "pianoroll/model/ScaleHighlight.h"

// Shows a scale on the grid and the key strip, or hides it; the scale lock
// and the predictor keep their settings.
void applyScaleHighlight (ScaleHighlight& highlight, bool enabled, int root, int scaleIndex) noexcept;
