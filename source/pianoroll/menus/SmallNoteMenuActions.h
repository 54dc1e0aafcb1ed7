#pragma once

class PianoRollEditor;

// The ghosted note's menu, opened by a right press on it.
void showGhostNoteMenu (PianoRollEditor& roll, int noteId);
void handleGhostNoteMenuResult (PianoRollEditor& roll, int noteId, int result);

// The game controller's menu of the selected notes, at its cursor.
void showQuickNoteMenu (PianoRollEditor& roll);
void handleQuickNoteMenuResult (PianoRollEditor& roll, int result);
