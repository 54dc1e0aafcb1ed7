/*
 * Holds the builder's declaration and the item ids that the selection menu's result handler
 * switches on.
 */
#pragma once

#include <vector>

#include "engine/NoteData.h"
#include "pianoroll/menus/RollMenuItem.h"
#include "pianoroll/model/RollModel.h"

// The right-click menu of a selection of two or more notes.
struct SelectionNoteMenuId
{
    enum : int
    {
        // The ids are matched by value, not by position, so the menu's order can differ from id
        // order. 0 stays free for a dismissed menu.
        deleteNotes = 1, arpeggiate = 2, join = 3, tune = 4, ghost = 5, simplify = 6, changeDesign = 7,
        resetColour = 8, setPitch = 9, unison = 10, flipVertical = 11, flipHorizontal = 12, strum = 13, copy = 14,
        cut = 15, paste = 16, chop = 20, simplifyLane = 21, convert = 22
    };
};

RollMenuItems buildSelectionNoteMenu (const RollModel& model, const std::vector<NoteData>& notes);
