#pragma once

#include "engine/NoteData.h"
#include "pianoroll/model/RollGeometry.h"

// Where one note lies on screen: its left edge, width and row. A curve
// point at time t (0..1 of the note) and value v (semitones) lies at
// (pointX (t), pointY (v)), a handle's end at the point plus its offsets in
// the same units. The same arithmetic for painters and hit tests.
struct NoteGeometry
{
    float x0;
    float width;
    float rowTop;
    float rowHeight;

    NoteGeometry (const NoteData& note, const RollGeometry& geometry) noexcept
        : x0 (geometry.beatToX (note.startBeat)),
          width ((float) (note.lengthBeats * (double) geometry.getPixelsPerBeat())),
          rowTop (geometry.pitchToY (note.noteNumber)),
          rowHeight (geometry.getRowHeight())
    {
    }

    float x1() const noexcept { return x0 + width; }
    float rowCentre() const noexcept { return rowTop + rowHeight / 2.0f; }
    float pointX (double t) const noexcept { return x0 + (float) ((double) width * t); }
    float pointY (double v) const noexcept { return rowCentre() - (float) (v * (double) rowHeight); }
};
