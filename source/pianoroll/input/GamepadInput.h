#pragma once

#include "pianoroll/RollEditContext.h"
#include "platform/GamepadState.h"

class PianoRollEditor;

// One game-controller tick on the roll: the left stick and the D-pad move
// the cursor, A places or picks a note (held, the D-pad moves it or changes
// its length), B deletes, the left trigger draws a selection box, X is
// Space, Y opens the small note menu, the shoulders step through the tools,
// the right stick zooms and the stick buttons undo and redo.
namespace GamepadInput
{
void handle (PianoRollEditor& roll, RollEditContext& context, const GamepadState& state, const ButtonEdges& edges);

// The cursor's step in beats at the current zoom: finer as the beats widen.
double stepFor (float pixelsPerBeat) noexcept;

// +1 the next tool of Pencil .. Stamp, -1 the previous, wrapping; a tool
// outside that cycle counts as Pencil.
int cycledTool (int tool, int direction) noexcept;

// Selects the notes (ghosts aside) inside the box from the anchor to the cursor.
void selectNotesInBox (RollEditContext& context);

// Deletes the selection as one undo step; with none, only drops the focus
// and the selected points.
void deleteSelectedNotes (RollEditContext& context);
} // namespace GamepadInput
