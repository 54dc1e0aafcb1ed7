#pragma once

#include <array>
#include <vector>

#include <juce_core/juce_core.h>

#include "engine/NoteData.h"

// Offsets from equal temperament to just or Pythagorean intervals above a
// root, by pitch class, and the key a set of notes most likely sits in. Pure.

// Cents by interval above the root (0 .. 11) for each scale the tuning
// dialog offers: 0 Just Major, 1 Just Minor, 2 Pythagorean.
using TuningTable = std::array<std::array<double, 12>, 3>;
const TuningTable& tuningTables() noexcept;

// The table's offset for an interval in any octave (negative intervals wrap);
// 0 for a table number outside 0 .. 2.
double tuningCents (int interval, int table) noexcept;

// The interval of a pitch above a root pitch class, 0 .. 11, also below 0.
int intervalAboveRoot (int pitch, int root) noexcept;

// Minor exactly when the notes hold a minor third above the root and no
// major third.
bool detectKey (const std::vector<NoteData>& notes, int root);

// The root a set of notes is tuned to: the lowest note's pitch class (0 for
// none).
int lowestPitchClass (const std::vector<NoteData>& notes);

// One line per note, in the order given: "G5   +2.0¢  (sharper)",
// "E5   -13.7¢  (flatter)", "C5   no change".
juce::String tuningPreviewText (const std::vector<NoteData>& notes, int root, int table);
