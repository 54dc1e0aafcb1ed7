#pragma once

struct RollEditContext;

// Zooms and scrolls so that the selected notes (all notes, ghosted ones too,
// when none is selected) fill the view with a margin, their bends included.
// False (the view stays) when there is nothing to fit.
bool zoomToFit (RollEditContext& context);
