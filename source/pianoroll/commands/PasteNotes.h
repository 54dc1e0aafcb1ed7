#pragma once

struct RollEditContext;

// Adds the note clipboard at the play-start marker in one undo step and
// selects exactly the new notes, the first as the focus; false (nothing
// changes) when the clipboard is empty.
bool pasteNotes (RollEditContext& context);
