#pragma once

#include <set>

#include <juce_core/juce_core.h>

#include "pianoroll/model/RollSelection.h"

class PianoRollEditor;

// The roll's typed prompts: small alert windows with one text field, "OK"
// and "Cancel", answered asynchronously. The answer reaches the roll only
// while it exists; the window deletes itself either way. Each apply function
// takes the typed text, so the answers can be given without a window.

// Set Pitch for notes: every point (or the note itself) goes to the typed pitch.
void promptSetPitchForSelection (PianoRollEditor& roll, std::set<int> ids, const juce::String& message,
                                 int seedNoteId);
void applySetPitchToSelection (PianoRollEditor& roll, const std::set<int>& ids, const juce::String& text);

// Set Pitch for the selected pitch points.
void promptSetPitchForPoints (PianoRollEditor& roll);
void applySetPitchToPoints (PianoRollEditor& roll, const std::set<PointRef>& points, const juce::String& text);

// The header strip's Start At Bar and Loop Count: 1 .. 9999.
void promptStartAtBar (PianoRollEditor& roll);
void promptLoopCount (PianoRollEditor& roll);
void applyStartAtBar (PianoRollEditor& roll, const juce::String& text);
void applyLoopCount (PianoRollEditor& roll, const juce::String& text);

// The message of each Set Pitch prompt.
juce::String setPitchMessageForNote();
juce::String setPitchMessageForNotes (int count);
