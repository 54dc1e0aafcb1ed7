#pragma once

struct RollEditContext;

// Takes the last undone edit again and forgets the focus note; false
// (nothing changes) when there is nothing to redo.
bool redoLastEdit (RollEditContext& context);
