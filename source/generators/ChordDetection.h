#pragma once

#include <array>
#include <set>
#include <vector>

#include <juce_core/juce_core.h>

#include "engine/NoteData.h"

// Names the chord sounding at the playhead and ranks the keys of the music
// so far, for the status line while the sketch plays. Pure.

struct ChordQuality
{
    juce::String suffix;
    std::vector<int> intervals;   // above the root; 14 matches as 2
    int score = 0;
};

struct KeyCandidate
{
    int root = 0;                 // pitch class
    int mode = 0;                 // 0 major, 1 minor
    float score = 0.0f;           // percent of the counted notes in the scale
    juce::String name;            // "C maj", "A min"
};

// The 21 qualities in the order ties are decided.
const std::vector<ChordQuality>& chordQualities();

// The best-scoring quality over every root of the set ("Cmaj", "A#min7",
// "G5"); the note names joined by spaces when none fits; one name for one
// class; empty for none. Ties keep the lower root and the earlier quality.
juce::String detectChordName (const std::set<int>& pitchClasses);

// At most three keys, best first; empty when nothing was counted.
std::vector<KeyCandidate> scoreKeys (const std::array<int, 12>& histogram);

// The pitch classes sounding at beat x (curves and pitch LFOs included,
// ghosted notes left out).
std::set<int> soundingPitchClasses (const std::vector<NoteData>& notes, double x);

// The notes begun before x, by pitch class: once per plain note, once per
// reached point of a bent one.
std::array<int, 12> pitchClassHistogram (const std::vector<NoteData>& notes, double x);

// "Chord: Cmaj  |  Key: C maj 100%  G maj 100%": either part may be missing,
// keys only from 20 %; empty when there is nothing to say.
juce::String describeChordAndKey (const std::vector<NoteData>& notes, double x);
// The same from the sounding classes and the histogram, already gathered.
juce::String describeChordAndKey (const std::set<int>& soundingClasses, const std::array<int, 12>& histogram);
