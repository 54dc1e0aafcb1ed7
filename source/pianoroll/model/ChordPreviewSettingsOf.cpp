#include "pianoroll/model/ChordPreviewSettingsOf.h"

#include "generators/ChordShapes.h"
#include "pianoroll/model/RollChords.h"

ChordPreviewSettings chordPreviewSettingsOf (const RollChords& chords)
{
    const auto& s = chords.settings;
    ChordPreviewSettings preview;
    preview.intervals = invertChordIntervals (chords.currentIntervals(), s.inversion);
    // An empty shape would sound nothing at all; the root alone still tells
    // the user where the chord would land.
    if (preview.intervals.empty())
        preview.intervals = { 0 };
    preview.bassOn = s.bass;
    preview.includeBassInArp = s.includeBassInArp;
    preview.arpOn = s.arp;
    preview.arpPattern = s.pattern;
    preview.arpRateIndex = s.rateIndex;
    preview.arpRateMode = s.rhythm;
    preview.arpGate = s.gate;
    preview.stampLength = s.defaultLength;
    return preview;
}
