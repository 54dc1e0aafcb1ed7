#pragma once

#include <vector>

#include "engine/NoteData.h"
#include "pianoroll/model/RollGeometry.h"
#include "pianoroll/model/RollModel.h"

class NoteStore;

// What gesture handlers and commands act on: the roll's model, the store
// (every note edit goes through its operations) and the roll's copy of the
// notes as last refreshed, which hit tests read, at the roll's current size.
struct RollEditContext
{
    RollModel& model;
    NoteStore& store;
    const std::vector<NoteData>& notes;
    RollGeometry geometry;
};
