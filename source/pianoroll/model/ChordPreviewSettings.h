#pragma once

#include <vector>

// What the Space chord preview needs of the Stamp tool's chord: the current
// shape's intervals after its inversion, and the bass and arpeggio switches.
// The Stamp tool provides it; until then a roll auditions a single note.
struct ChordPreviewSettings
{
    std::vector<int> intervals { 0 };
    bool bassOn = false;
    bool includeBassInArp = false;
    bool arpOn = false;
    int arpPattern = 0;                       // ArpPattern
    int arpRateIndex = 3;                     // into the arpeggio rate table
    int arpRateMode = 0;                      // ArpRhythm
    double arpGate = 1.0;
    double stampLength = 4.0;                 // beats
};
