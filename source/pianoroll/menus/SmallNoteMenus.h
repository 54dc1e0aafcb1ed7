#pragma once

#include "pianoroll/menus/RollMenuItem.h"

// The menu of a ghosted note under a right press.
struct GhostNoteMenuId
{
    enum : int { unghost = 1, deleteNote = 2 };
};

RollMenuItems buildGhostNoteMenu();

// The game controller's menu of the selected notes.
struct QuickNoteMenuId
{
    enum : int { deleteNotes = 1, copy = 2, ghost = 3, simplify = 4, join = 5 };
};

// Empty when no note is selected (the menu does not open then).
RollMenuItems buildQuickNoteMenu (int selectedCount);
