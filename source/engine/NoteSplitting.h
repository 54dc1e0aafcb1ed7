#pragma once

#include "engine/NoteData.h"

// Cutting one note in two at a beat (the piano roll's Cut tool, through
// NoteStore::splitNote). Pure: the store gives the parts their ids.

// Neither part may come out shorter than this many beats.
constexpr double minSplitPartBeats = 0.01;

// Fills `left` and `right` with the two parts of `source` cut at `beat`;
// false, leaving both untouched, when the cut lies within minSplitPartBeats of
// either end. The parts keep the source's velocities, colours, line width,
// point colour and ghosted flag; the pitch curve and each expression lane are
// shared out at the cut and both sides meet at the curve's value there. LFO
// items and the chop are not carried over.
bool splitNoteData (const NoteData& source, double beat, NoteData& left, NoteData& right);
