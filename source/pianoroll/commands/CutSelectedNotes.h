#pragma once

struct RollEditContext;

// Copies the selected notes and removes them in one undo step; false
// (nothing changes) without a selection.
bool cutSelectedNotes (RollEditContext& context);
