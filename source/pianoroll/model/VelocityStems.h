#pragma once

#include <vector>

#include "engine/NoteData.h"
#include "pianoroll/model/LaneGeometry.h"
#include "pianoroll/model/RollNoteIndex.h"
#include "pianoroll/model/RollSelection.h"

// One stem the Velocity tab shows: a note's velocity (or release velocity)
// at its start, or one small stem per slice of a chopped note.
struct VelocityStem
{
    int noteId = -1;
    float x = 0.0f;
    int value = 0;
    bool selected = false;   // the focus note or a selected one
    bool slice = false;
    bool ghosted = false;
};

// The stems in the order they are drawn. Unselected notes that start on a
// beat already shown get no stem of their own, so a pile of notes on one
// beat shows one stem until some of them are selected; slice stems never
// take a beat. The hit tests pick handles from this same list, so only what
// is drawn can be grabbed. With an index built from `notes`, only the notes
// in view are visited.
std::vector<VelocityStem> velocityStemsOf (const std::vector<NoteData>& notes, const RollNoteIndex* index,
                                           const RollSelection& selection, const LaneGeometry& lane);
