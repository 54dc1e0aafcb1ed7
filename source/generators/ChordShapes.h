#pragma once

#include <vector>

#include "generators/ChordShape.h"

// The fixed chord vocabulary and its voicings.

// The shapes of a fixed family (0 to 5), built once for the whole process.
// The Custom family belongs to each roll, so it and any unknown family give
// the "Single" table here.
const std::vector<ChordShape>& fixedChordFamilyShapes (int family);

// The shape a family list and a chord index select: the first for a negative
// index, the last for one past the end, "Single" for an empty list. The
// index itself is left alone, so a stale one is clamped on every read.
const ChordShape& chordShapeAt (const std::vector<ChordShape>& familyShapes, int chordIndex);

// "Single", "Intervals", "Triads", "7ths", "Extended", "Special", "Custom";
// "Single" for any other value.
juce::String chordFamilyName (int family);

// "Root", "1st Inv", "2nd Inv", "3rd Inv"; "Root" for any other value.
juce::String chordInversionName (int inversion);

// The intervals after n inversions (at most one fewer than the notes): each
// raises the first entry an octave and sorts, then the result is re-based on
// its lowest note. Fewer than two notes or n <= 0 return the list untouched.
std::vector<int> invertChordIntervals (const std::vector<int>& intervals, int n);
