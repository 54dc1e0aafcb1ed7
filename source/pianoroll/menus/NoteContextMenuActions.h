#pragma once

#include "pianoroll/menus/NoteContextMenu.h"

class PianoRollEditor;

// Opens the menu of the note a right press asked for (nothing when none is
// pending); the request is cleared first so one press opens one menu.
void showNoteContextMenu (PianoRollEditor& roll);

// Carries out an item of that menu on the note it opened for.
void handleNoteContextMenuResult (PianoRollEditor& roll, const NoteMenuContext& context, int result);

// The steps both note menus share.
void openChangeDesign (PianoRollEditor& roll, int targetId);
