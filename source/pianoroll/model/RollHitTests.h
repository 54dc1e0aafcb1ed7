#pragma once

#include <vector>

#include "engine/NoteData.h"
#include "pianoroll/model/RollGeometry.h"
#include "pianoroll/model/RollNoteIndex.h"
#include "pianoroll/model/RollSelection.h"

// What lies under the pointer, read from the roll's copy of the notes at the
// roll's current size: each query returns the first or nearest match by its
// rule, or its none value, and changes nothing.
//
// Notes are walked in list order (selected ones first where a query says
// so), but only those the index finds near the pointer: the answers are
// those of a walk over every note, at a cost that follows what is under the
// pointer, not the size of the sketch. An index built from another list is
// not used; every note is walked then.
class RollHitTests
{
public:
    RollHitTests (const std::vector<NoteData>& rollNotes, const RollNoteIndex& rollIndex, RollGeometry rollGeometry,
                  const RollSelection& rollSelection) noexcept
        : notes (rollNotes), index (rollIndex), geometry (rollGeometry), selection (rollSelection)
    {
    }

    // The note drawn under the pointer: its row for a straight note; for a
    // curved one the curve's band (half a row, at least 8 px, either side)
    // and, unless curveBandOnly, the straight lines between its points. The
    // focus note wins over the others; otherwise the first in list order.
    // Ghosted notes only when asked for.
    int noteAt (float x, float y, bool curveBandOnly = false, bool includeGhosted = false) const;

    // The first pitch point under 10 px away, points of selected notes first.
    PointRef pitchPointAt (float x, float y) const;

    // The index of the note's point whose handle end lies under 8 px away,
    // `which` 1 for the in-handle, 0 for the out-handle; -1 when none.
    // Points without handles are never hit.
    int bezierHandleAt (int noteId, float x, float y, int& which) const;

    // The segment {note id, index of its first point} of a sounding curve
    // nearest the pointer, under 12 px away.
    PointRef pitchSegmentAt (float x, float y) const;

    // The same for segments of the note's own curve that a pitch LFO covers.
    PointRef lfoSegmentAt (float x, float y) const;

    // The note whose start edge is under the pointer (3 to 6 px either side),
    // selected notes first.
    int noteStartEdgeAt (float x, float y) const;

    // True when a note that is not ghosted sounds in this row at the beat:
    // a curve bent more than a semitone away leaves the row free.
    bool isCellOccupied (int pitch, double beat) const;

    // The start marker's handle in the ruler or its line below it, while the
    // marker is in view.
    bool startMarkerAt (float x, float y, double playStartBeat) const;

    // The selection box's handle under the pointer, 0 .. 7 clockwise from the
    // top left corner (corners before edges), or -1.
    int selectionHandleAt (float x, float y) const;

    // The union of the selected notes' bounds (RollSelection's rule).
    SelectionBounds getSelectionBounds() const;

private:
    // Calls fn (note) for each note, in list order, that may lie within
    // toleranceX and toleranceY pixels of (x, y).
    template <typename Fn>
    void forNotesNear (float x, float y, float toleranceX, float toleranceY, Fn&& fn) const;
    const NoteData* findNote (int id) const;
    double rowPitchAt (float y) const noexcept;

    const std::vector<NoteData>& notes;
    const RollNoteIndex& index;
    RollGeometry geometry;
    const RollSelection& selection;
};
