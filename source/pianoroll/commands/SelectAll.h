#pragma once

struct RollEditContext;

// The Point tool selects every pitch point (of the selected notes when there
// are any, ghosted or not); the other tools select every note that sounds,
// make the first note the focus and show the selection box.
void selectAll (RollEditContext& context);
