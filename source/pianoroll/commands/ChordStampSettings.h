#pragma once

#include "pianoroll/commands/ChordShape.h"

// What the Stamp tool stamps: the chord, its voicing and its arpeggio.
struct ChordStampSettings
{
    int chordFamily = triadsFamily;
    int chordIndex = 0;
    int chordInversion = 0;
    double stampLength = 4.0;       // beats
    bool chordBass = false;
    bool arpEnabled = false;
    bool includeBassInArp = false;
    int arpRateIndex = 3;
    int arpFeel = 0;                // 0 Norm, 1 Dot, 2 Trip
    int arpPattern = 0;             // 0 Up, 1 Dn, 2 UD, 3 Rnd
    double arpGate = 0.8;
};
