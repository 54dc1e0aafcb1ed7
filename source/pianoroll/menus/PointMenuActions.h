#pragma once

#include <set>

#include "pianoroll/menus/PointContextMenu.h"

class PianoRollEditor;

// Opens the menu of the selected pitch points at a press in roll pixels.
void showPointContextMenu (PianoRollEditor& roll, int noteId, int index, float x, float y);

// Carries out an item on the points selected when the menu opened.
void handlePointMenuResult (PianoRollEditor& roll, const std::set<PointRef>& points, int result);
