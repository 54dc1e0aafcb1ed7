#pragma once

#include <memory>
#include <string>
#include <vector>

#include <juce_core/juce_core.h>

#include "engine/NoteData.h"
#include "engine/NoteSpan.h"

// The notes of the saved state: a "Notes" element holding one "Note" per
// note, with its pitch curve, lanes, LFO items and chop block as children.
// Stored states and sketch files depend on every name, form and default
// here. The note's id is not written; the store numbers notes afresh.
//
// Reading clamps what a hand-edited or damaged file could put out of range
// (note number, velocities, start, length, lane values, curve times, LFO
// spans, chop gap and slice positions) and takes a non-finite number as the
// attribute's default; what is written never changes.

// The most a sketch may hold: notes, and points in one curve (the same bound
// applies to every other list inside a note: LFO items, slices, ranges).
constexpr int maxSketchNotes = 200000;
constexpr int maxCurvePoints = 4096;

std::unique_ptr<juce::XmlElement> createNoteXml (const NoteData& note);
std::unique_ptr<juce::XmlElement> createNotesXml (const std::vector<NoteData>& notes);
// Appends the text the framework's one-line writer gives createNotesXml's
// element, byte for byte, in a fraction of the time and memory.
void writeNotesText (NoteSpan notes, std::string& out);

// A note from an element of any tag; absent attributes take the note's
// defaults and unknown children are ignored. Lanes read empty stay empty:
// the store gives them their default points when it takes the note in.
NoteData readNoteXml (const juce::XmlElement& element);
// False when the "Notes" element holds more notes, or a note holds longer
// lists, than the limits above; such a sketch is refused whole.
bool isWithinSketchLimits (const juce::XmlElement& notesElement);

// One note per child element of "Notes", whatever the child's tag.
std::vector<NoteData> readNotesXml (const juce::XmlElement& notesElement);

// A curve point from t, p, the four handles and broken (0 or false when absent).
PitchPoint readBezierPoint (const juce::XmlElement& element);
