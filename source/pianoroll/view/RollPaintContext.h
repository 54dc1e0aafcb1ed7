#pragma once

#include <vector>

#include "engine/NoteData.h"
#include "pianoroll/model/RollGeometry.h"
#include "pianoroll/model/RollModel.h"

class ThemeManager;

// What every layer paints from, read-only: the roll's model, its copy of the
// notes, the theme and the geometry at the size being painted.
struct RollPaintContext
{
    const RollModel& model;
    const std::vector<NoteData>& notes;
    const ThemeManager& theme;
    RollGeometry geometry;
};
