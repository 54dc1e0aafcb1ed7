#pragma once

#include <optional>
#include <set>

#include <juce_core/juce_core.h>

#include "pianoroll/model/RollSelection.h"

class NoteStore;

// The typed target of a Set Pitch prompt: a pitch text within 0..127, or
// nothing for text that is no pitch, lies outside the note range or is not
// finite.
std::optional<double> parseSetPitchTarget (const juce::String& text);

// Moves every pitch point of the notes to the target (offsets clamped to
// +-bendRange semitones; times kept between their neighbours), or a note
// without points to the nearest note number. One undo step; ids that are
// gone are skipped.
void setPitchOfNotes (NoteStore& store, const std::set<int>& ids, double target, double bendRange);

// The same for single pitch points.
void setPitchOfPoints (NoteStore& store, const std::set<PointRef>& points, double target, double bendRange);
