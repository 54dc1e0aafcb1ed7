#pragma once

#include <array>

#include "pianoroll/model/ScaleHighlight.h"

// One scale: its name and which of the 12 semitones above the root belong
// to it (1 = in the scale).
struct ScaleDefinition
{
    const char* name;
    std::array<int, 12> mask;
};

// The scales the highlight, the grid, the key strip and the scale dialog
// share, in the order of the dialog.
extern const std::array<ScaleDefinition, 12> scaleTable;

// True when the pitch belongs to the highlighted scale. A scale index
// outside the table counts every pitch as in the scale.
bool isPitchInScale (int pitch, const ScaleHighlight& highlight) noexcept;

// The nearest pitch of the highlighted scale while the scale is shown and
// locked; otherwise, or when nothing of the scale lies in 0 .. 127, the pitch
// unchanged. Between two equally near pitches the stronger degree wins (root,
// then fifth, then the thirds), and the lower one on equal strength.
int snapPitchToScale (int pitch, const ScaleHighlight& highlight) noexcept;
