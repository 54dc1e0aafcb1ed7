#pragma once

#include <vector>

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include "engine/NoteData.h"

// The sketch as a Standard MIDI File: format 1, one track, 480 ticks per
// quarter note, no tempo or other meta events, every message on channel 1.
// Ghosted notes are left out.
//
// Pitch-wheel form (output mode 1): a pitch-bend-range set-up at tick 0, the
// notes as they stand, and one bend stream that follows the leading note in
// steps of 0.05 beats. MPE form (any other mode): a single channel cannot
// carry per-note curves, so a note with a pitch curve becomes a staircase of
// whole-semitone notes.

constexpr int midiExportTicksPerQuarterNote = 480;
constexpr int midiExportPitchWheelMode = 1;

// The name every export overwrites in the private temporary folder.
extern const char* const midiExportFileName;

// The file's single track, sorted, with note-ons and note-offs paired.
// The bend range applies to the pitch-wheel form and is kept to 1..96.
juce::MidiMessageSequence renderMidiExportSequence (const std::vector<NoteData>& notes,
                                                    int outputMode, int monoBendRange);

// Writes the file to `target`, replacing what was there; false when the file
// could not be written (a partly written file is removed).
bool writeMidiExportFile (const std::vector<NoteData>& notes, int outputMode, int monoBendRange,
                          const juce::File& target);

// Writes "Noctavelle_export.mid" in the user's private temporary folder and
// returns it, also when the write failed (it then does not exist); returns
// an empty file and touches nothing when there are no notes at all.
juce::File exportMidiToTempFile (const std::vector<NoteData>& notes, int outputMode, int monoBendRange);

// Copies a finished export to the file the user chose: written beside the
// target and moved over it (`replaceFileWithCopy`: through a link, to the
// file it names), so a failure leaves an existing file as it was and sets
// `why`, when given, to the system's reason. Copying a file onto itself does
// nothing and succeeds.
bool saveExportCopy (const juce::File& exported, const juce::File& target, juce::String* why = nullptr);
