#pragma once

#include <utility>
#include <vector>

#include "engine/NoteData.h"

// Where the default view puts things on a 1000 x 650 roll: 30 px a beat from
// x 40, rows of 23.2 px with pitch 72 on top at y 70. The roll tests place
// their pointer by these, so a changed default shows up as a failing table.
namespace rollTestSketch
{
constexpr float rowHeight = 23.2f;
inline float xOf (double beat) { return 40.0f + 30.0f * (float) beat; }
inline float rowTopOf (int pitch) { return 70.0f + (float) (72 - pitch) * rowHeight; }
inline float centreOf (int pitch) { return rowTopOf (pitch) + rowHeight / 2.0f; }

inline NoteData makeNote (int id, int pitch, double start, double length, std::vector<PitchPoint> points = {})
{
    NoteData note;
    note.id = id;
    note.noteNumber = pitch;
    note.startBeat = start;
    note.lengthBeats = length;
    note.pitchPoints = std::move (points);
    return note;
}
} // namespace rollTestSketch
