#pragma once

struct RollEditContext;

// Steps the sketch back one edit and forgets the focus note; false (nothing
// changes) when there is nothing to undo.
bool undoLastEdit (RollEditContext& context);
