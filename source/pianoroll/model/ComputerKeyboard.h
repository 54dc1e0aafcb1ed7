#pragma once

// The computer keyboard as two rows of piano keys: Z S X D C V ... on the
// lower row from C of the octave, Q 2 W 3 E ... on the upper row an octave
// higher. Letters are read whatever their case. The note number, or -1 for
// a key that plays nothing.
int computerKeyToNote (int keyCode, int keyboardOctave) noexcept;

// The code a held key is known by: letters upper case, so a key pressed
// with Shift and released without it is the same key.
int computerKeyboardKeyCode (int keyCode) noexcept;
