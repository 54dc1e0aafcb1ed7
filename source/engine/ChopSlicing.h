#pragma once

#include <vector>

#include "engine/NoteData.h"

// Cutting a chopped note into its slices: on the way to the renderer
// (expandChoppedNotes, slices with derived negative ids) and for good
// (bakedChopSlices, used by NoteStore::bakeChop). Pure functions: no lock,
// no shared state.

// Render-time slice i of note n has id -(n * 100) - 1 - i, so a note may have
// at most this many ranges; later ones are ignored, by rendering and baking
// alike, so that slice ids never collide.
constexpr int maxChopRanges = 100;

// The render-time id of slice `index` of note `noteId`: -(noteId * 100) - 1 -
// index while that fits an int, computed without overflow and kept negative
// (so apart from every note's id) for any id.
int chopSliceId (int noteId, int index) noexcept;

// The note's slice ranges (fractions 0..1 of its length) in order: the
// rhythm ranges in rhythm mode when there are any, else consecutive pairs of
// the slice boundaries. Empty when the note has neither; at most maxChopRanges.
std::vector<ChopRange> chopRangesOf (const NoteData& note);

// A copy of the list with every chopped note that has ranges replaced, in
// place, by its slices; every other note copied unchanged.
std::vector<NoteData> expandChoppedNotes (const std::vector<NoteData>& notes);

// The slices expandChoppedNotes gives one chopped note with these ranges
// (chopRangesOf), appended to `out`.
void appendPlayedSlices (const NoteData& note, const std::vector<ChopRange>& ranges, std::vector<NoteData>& out);

// The slices of one chopped note as plain new notes (id 0, empty lanes, the
// note's colours kept), in range order.
std::vector<NoteData> bakedChopSlices (const NoteData& note);

// Gives a slice cut from `note` the note's look: ghosting, colours, line
// width and point colour.
void keepLookOfNote (const NoteData& note, NoteData& slice) noexcept;
