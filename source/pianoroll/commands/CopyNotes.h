#pragma once

struct RollEditContext;

// Replaces the note clipboard with the selected notes, in list order, their
// starts made relative to the earliest; nothing selected leaves it empty.
void copySelectedNotes (RollEditContext& context);
