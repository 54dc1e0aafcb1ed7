#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <juce_audio_basics/juce_audio_basics.h>

#include "generators/RhythmPattern.h"

// The rhythms computed from tables, in list order, with their names.
std::vector<std::pair<juce::String, RhythmPattern>> computedBuiltInRhythms();

// A rhythm from a MIDI file as the framework's reader leaves it (time stamps
// in ticks, note-offs not invented): one step per note, from its note-on to
// its note-off, in beats of the file's own quarter note, so tempo changes do
// not stretch the pattern. Channels and tracks share one table of open notes;
// a second note-on replaces the first. The length is the notes' end rounded
// up to whole 4-beat bars (4 when there are no notes).
RhythmPattern rhythmFromMidiFile (const juce::MidiFile& file);

// Reads a rhythm from MIDI file data; empty when the data does not read or
// holds no complete note.
std::optional<RhythmPattern> readRhythm (juce::InputStream& input);

// The rhythm embedded in the program (the last built-in), when it reads.
std::optional<RhythmPattern> embeddedRhythm();

// The folder of the user's rhythm files, "Rhythms" in the program's
// application-data folder; an empty File when there is no such folder to
// name (never a path relative to the working folder).
juce::File rhythmsFolder();
