#pragma once

#include <set>
#include <vector>

#include "engine/NoteData.h"
#include "generators/StrumSettings.h"

class NoteStore;

// The last applied strum over the selected notes as they are now, in one undo
// step. A random strum draws a new seed first and keeps it, so each quick
// random strum differs from the one before.
void applyQuickStrum (NoteStore& store, const std::vector<NoteData>& notes, const std::set<int>& selection,
                      StrumSettings& settings);
