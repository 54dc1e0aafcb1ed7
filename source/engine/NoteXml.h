#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <juce_core/juce_core.h>

#include "engine/NoteData.h"
#include "engine/NoteSpan.h"
#include "engine/NotesBuilder.h"

class BlockTextWriter;

// The notes of the saved state: a "Notes" element holding one "Note" per
// note, with its pitch curve, lanes, LFO items and chop block as children.
// Stored states and sketch files depend on every name, form and default
// here. The note's id is not written; the store numbers notes afresh.
//
// Reading (NotesBuilder) clamps what a hand-edited or damaged file could put
// out of range (note number, velocities, start, length, lane values, curve
// times, LFO spans, chop gap and slice positions) and takes a non-finite
// number as the attribute's default; what is written never changes.

std::unique_ptr<juce::XmlElement> createNoteXml (const NoteData& note);
std::unique_ptr<juce::XmlElement> createNotesXml (const std::vector<NoteData>& notes);
// Appends the text the framework's one-line writer gives createNotesXml's
// element, byte for byte, in a fraction of the time and memory.
void writeNotesText (NoteSpan notes, std::string& out);
void writeNotesText (NoteSpan notes, BlockTextWriter& out);
// The length of that text, without keeping it.
std::size_t notesTextBytes (NoteSpan notes);

// One note per child element of "Notes", whatever the child's tag, as the
// framework's reader found them; nothing when the sketch goes beyond the
// limits. Absent attributes take the note's defaults and unknown children
// are ignored. Lanes read empty stay empty: the store gives them their
// default points when it takes the note in. Saved states are read by
// NotesTextReader, which gives the same notes.
std::optional<std::vector<NoteData>> readNotesXml (const juce::XmlElement& notesElement);
