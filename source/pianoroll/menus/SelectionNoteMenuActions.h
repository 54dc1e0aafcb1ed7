#pragma once

class PianoRollEditor;

// Opens the selection's menu for the note a right press picked.
void showSelectionNoteMenu (PianoRollEditor& roll, int targetNoteId);
void handleNoteMenuResult (PianoRollEditor& roll, int targetNoteId, int result);
