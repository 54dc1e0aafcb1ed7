#pragma once

class PianoRollEditor;

// While the Stamp tool's chord preview sounds as a block (Space held or
// tapped), moving the pointer onto another pitch row moves the chord there:
// the sounding notes stop and the chord sounds again on the new row. True
// when it moved.
bool revoiceChordPreviewAtPointer (PianoRollEditor& roll, int row);

// After a wheel step changed the chord, family or inversion, a sounding
// preview is voiced again at the ghost's row, so what the user hears is the
// chord the panel now shows. True when it sounded again.
bool revoiceChordPreviewAfterWheel (PianoRollEditor& roll);
