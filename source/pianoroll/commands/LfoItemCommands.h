#pragma once

class NoteStore;

// The LFO items' popup-menu commands that need no dialog, each one undo
// step. Ids or indices that no longer match anything change nothing.

// The pitch curve takes the item's generated points over its span.
void bakePitchLfoItem (NoteStore& store, int noteId, int index);
void deletePitchLfoItem (NoteStore& store, int noteId, int index);

// The lane takes the item's generated points between its points before the
// span and after it. An item without generated points is only removed, with
// no undo step, as it never changed how the lane reads.
void bakeExpressionLfoItem (NoteStore& store, int noteId, int index);
void deleteExpressionLfoItem (NoteStore& store, int noteId, int index);
