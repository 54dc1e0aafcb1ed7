#pragma once

#include <optional>
#include <vector>

#include "pianoroll/model/RollPerform.h"

class NoteStore;
class RollGeometry;
struct RollModel;

// Adds one recorded take as a note from start over span beats, in one undo
// step: its pitch the samples' rounded mean, a curve of at most 64 of them
// plus the end point, and at most 32 points of the recorded lane, if any.
// Needs two samples or more. The new id or -1.
int addPerformTakeNote (NoteStore& store, const std::vector<PerformSample>& samples, double start, double span,
                        std::optional<Lane> lane);

// Ends the Perform tool's recording at the pointer's row position y: a last
// sample is taken at the playhead, and two or more samples spanning more
// than 0.05 beat become one note (its pitch the samples' rounded mean, a
// curve of at most 64 of them plus the end point, and at most 32 points of
// the recorded lane) as one undo step, then the only selected note. A jump
// back of the playhead (a loop turn) ends the note at the timeline's end.
// The samples are emptied in every case. Returns the new note's id or -1.
int commitPerformTake (RollModel& model, NoteStore& store, const RollGeometry& geometry, float pointerY,
                       double playheadBeat, double timelineEndBeat);
