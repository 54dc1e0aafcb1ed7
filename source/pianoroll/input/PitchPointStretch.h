#pragma once

#include <vector>

#include "engine/NoteData.h"

// What dragging the first or last pitch point of a note past (or into) the
// note does: the dragged end follows the point, every other point keeps its
// beat, handles keep their length in beats, and points the moved end
// crushes are dropped rather than stacked. The note never gets shorter than
// 1/64 beat.
struct PointStretch
{
    enum class Kind
    {
        none,       // an ordinary move within the note
        endMoved,   // the note's end follows: resize, then these points
        startMoved  // the note's start follows: new start and length, then these points
    };

    Kind kind = Kind::none;
    double start = 0.0;
    double length = 0.0;
    std::vector<PitchPoint> points;
    int draggedIndex = -1;        // where the dragged point is after drops
};

// Point `index` of the note dragged to (t, v), t a fraction of the note's
// present length, unclamped.
PointStretch stretchByPoint (const NoteData& note, int index, double t, double v);
