#pragma once

#include <vector>

#include "engine/NoteData.h"
#include "pianoroll/model/RollView.h"

// How long the roll's timeline is: the notes plus 35 beats, or the end of
// the visible span plus 7, in whole bars, never under 64 beats.
//
// Unless the timeline may shrink (autoExpand), the longest length so far is
// kept in view.maxContentBeats and returned while the content is shorter, so
// deleting notes never pulls the end of the timeline in under the user.
// The caller stores the result in view.contentBeats.
int computeContentBeats (const std::vector<NoteData>& notes, RollView& view, bool autoExpand) noexcept;
// The same from the latest note end, already measured.
int computeContentBeats (double lastNoteEnd, RollView& view, bool autoExpand) noexcept;

// The latest end of the notes, 0 for none (walks the whole list).
double lastNoteEndOf (const std::vector<NoteData>& notes) noexcept;

// The notes' own share of the timeline: their end plus 35 beats in whole
// bars, at least 64 beats.
int notesContentBeats (double lastNoteEnd) noexcept;

// For a gesture that sets the scale anyway (a time zoom): the timeline may
// come back down to what the notes and the span in view need, so a long
// note removed or a far scroll left behind no longer keeps the zoom from
// reaching a few beats. The zoom is rescaled so the same span stays in
// view; the result is also stored as the longest timeline so far.
// Otherwise as computeContentBeats.
int settleContentBeats (double lastNoteEnd, RollView& view, bool autoExpand) noexcept;

// Zoom to fit: the timeline becomes the notes' own share alone, since the
// fitted view lies within the notes.
void fitTimelineToNotes (double lastNoteEnd, RollView& view) noexcept;

// Scrolls the view while a drag nears an edge of the note area: the deeper
// into the 60-pixel margin, the faster (by the square of the depth, at most
// 0.35 beats or 0.3 rows per call). The scroll stays within its limits.
void autoScrollAtEdges (RollView& view, float x, float y, int width, int height, int laneTotalHeight) noexcept;
