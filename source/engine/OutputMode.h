#pragma once

// How the sketch leaves the program as MIDI; the value of the processor's
// midiOutputMode. Kept as plain ints because the setting travels through an
// atomic int and the saved state.
enum OutputMode : int
{
    mpeOutput = 0,        // one member channel per note, MPE lower zone 2..15
    pitchWheelOutput = 1  // every note on channel 1, the wheel follows one note
};
