#pragma once

#include <set>

#include "engine/Lane.h"
#include "pianoroll/menus/LanePointsMenu.h"

class PianoRollEditor;

// The lane menus as the expression lane's right press opens them; `lane` is
// the shown tab's lane, `indices` the selected lane points
// when the menu opened. The results act on the note as it is then and do
// nothing once it is gone.
void showLanePointsMenu (PianoRollEditor& roll, int noteId, Lane lane, std::set<int> indices,
                         const LanePointsMenuFacts& facts);
void handleLanePointsMenuResult (PianoRollEditor& roll, int noteId, Lane lane, const std::set<int>& indices, int result);

void showLaneSegmentMenu (PianoRollEditor& roll, int noteId, Lane lane, int firstPoint);
