#pragma once

class PianoRollEditor;

// While the Stamp tool's chord preview sounds as a block (Space held or
// tapped), moving the pointer onto another pitch row moves the chord there:
// the sounding notes stop and the chord sounds again on the new row. True
// when it moved.
bool revoiceChordPreviewAtPointer (PianoRollEditor& roll, int row);
