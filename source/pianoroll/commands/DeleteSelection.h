#pragma once

struct RollEditContext;

// Delete and Backspace, first case that applies: the selected points of an
// open pressure, slide or pan lane (never below two points), the selected
// pitch points in the Point tool, else the selected notes or the focus
// note. One undo step; none when there is nothing to delete. True when the
// notes changed.
bool deleteSelection (RollEditContext& context);
