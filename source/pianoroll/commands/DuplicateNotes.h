#pragma once

struct RollEditContext;

// Adds a copy of the selected notes right after their span, or one loop
// range later while a range is drawn, in one undo step, and selects the
// copies; false (nothing changes) without a selection.
bool duplicateSelectedNotes (RollEditContext& context);
