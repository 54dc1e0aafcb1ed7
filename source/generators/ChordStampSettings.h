#pragma once

// The Stamp tool's chord: which shape, its voicing, and how the stamp plays
// it. Never saved: every new roll starts from these values.
struct ChordStampSettings
{
    int familyIndex = 2;            // ChordFamily, Triads
    int chordIndex = 0;             // -1 after switching to an empty family
    int inversion = 0;              // kept within the current chord's notes - 1
    float wheelAccumulator = 0.0f;  // wheel travel not yet turned into a step
    double defaultLength = 4.0;     // beats of a click; the last placed length
    bool arp = false;
    int rateIndex = 3;              // into arpRateBeats: 2 "1/4" .. 5 "1/32"
    int rhythm = 0;                 // ArpRhythm
    int pattern = 0;                // ArpPattern
    double gate = 0.8;
    bool bass = false;              // root in the bass, the chord an octave up
    bool includeBassInArp = false;
};
