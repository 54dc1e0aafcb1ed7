#pragma once

#include <optional>
#include <set>
#include <vector>

#include "engine/NoteData.h"
#include "pianoroll/model/RollSelection.h"

class NoteStore;

// "Copy Pitch" of a note: its note number plus its first point's offset.
std::optional<double> copyPitchOfNote (const std::vector<NoteData>& notes, int id);
// "Copy Pitch" of a point: the note number plus that point's offset.
std::optional<double> copyPitchOfPoint (const std::vector<NoteData>& notes, PointRef point);

// "Paste Pitch" onto notes: every point takes the pitch (times kept); a note
// without points moves to the nearest note number. One undo step.
void pastePitchToNotes (NoteStore& store, const std::set<int>& ids, double pitch, double bendRange);
// "Paste Pitch" onto points. One undo step.
void pastePitchToPoints (NoteStore& store, const std::set<PointRef>& points, double pitch, double bendRange);
