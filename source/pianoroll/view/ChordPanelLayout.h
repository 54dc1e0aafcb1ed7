#pragma once

#include "pianoroll/model/RollChords.h"
#include "pianoroll/view/ChordPanelControls.h"

// The Chords panel's place and every control's rectangle for a roll of
// width x height. A measuring pass lays the rows out without drawing to
// find the panel's height, which grows and shrinks with the Arp and Bass
// rows; the panel then keeps inside the roll. The painter draws exactly
// these rectangles and the presses test them, so both use the same fonts.
ChordPanelControls layoutChordPanel (const RollChords& chords, int width, int height);

// The panel's height for the current chords (the measuring pass).
float measureChordPanelHeight (const RollChords& chords);
