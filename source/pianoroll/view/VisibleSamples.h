#pragma once

#include <algorithm>
#include <cmath>

#include "pianoroll/view/NoteCanvas.h"

// A note may be far longer than the screen. Its curves are sampled at even
// steps from its start; only the samples that can show are taken, so a
// frame costs what it shows. The grid stays anchored at the note's start,
// so samples do not swim as the view scrolls.
struct SampleWindow
{
    double first = 0.0, last = 0.0; // whole sample indices, first <= last
};

// Samples i = 0 .. steps lie at x = start + i * step (roll pixels); those
// within `margin` of [left, right], and one more either side.
inline SampleWindow visibleSamples (double start, double step, double steps, double left, double right,
                                    double margin) noexcept
{
    if (! (step > 0.0))
        return { 0.0, steps };
    const auto first = std::clamp (std::floor ((left - margin - start) / step) - 1.0, 0.0, steps);
    const auto last = std::clamp (std::ceil ((right + margin - start) / step) + 1.0, first, steps);
    return { first, last };
}

inline SampleWindow visibleSamples (const NoteCanvas& canvas, double start, double step, double steps,
                                    double margin) noexcept
{
    const auto area = canvas.getRollArea();
    return visibleSamples (start, step, steps, area.getX(), area.getRight(), margin);
}

// Whether a note's place on screen is made of numbers at all.
inline bool isPaintableGeometry (float x0, float width, float rowTop) noexcept
{
    return std::isfinite (x0) && std::isfinite (width) && std::isfinite (rowTop) && width >= 0.0f;
}
