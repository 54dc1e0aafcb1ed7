#pragma once

#include <vector>

#include "engine/NoteData.h"
#include "pianoroll/model/LaneGeometry.h"
#include "pianoroll/model/RollNoteIndex.h"
#include "pianoroll/model/RollSelection.h"

// What lies under the pointer in the expression lane, read from the roll's
// copy of the notes and placed by the same LaneGeometry the lane's painter
// draws with. Each query returns its none value (-1) when nothing is hit.
class LaneHitTests
{
public:
    LaneHitTests (const std::vector<NoteData>& rollNotes, const RollNoteIndex* rollIndex,
                  const RollSelection& rollSelection, const LaneGeometry& laneGeometry) noexcept
        : notes (rollNotes), index (rollIndex), selection (rollSelection), lane (laneGeometry)
    {
    }

    // The first note, not ghosted, whose stem lies under 10 px from x,
    // whatever the height; only selected ones while there is a selection.
    int velocityStemAt (float x) const;

    // The note whose velocity head is under the pointer in the content: the
    // selected notes' heads first (12 px across, 16 px up and down), then
    // every shown head (8 and 12 px). Ghosted notes are never hit.
    int velocityHandleAt (float x, float y) const;

    // The note's lane point nearest the pointer under 10 px away, on the
    // curve of the current tab.
    int lanePointAt (const NoteData& note, float x, float y) const;

    // The first handle end of the note's lane points under 10 px away, point
    // by point, the in-handle before the out-handle; `inHandle` tells which.
    int laneHandleAt (const NoteData& note, float x, float y, bool& inHandle) const;

    // The note in the roll's copy, or null.
    const NoteData* findNote (int id) const;

private:
    const std::vector<NoteData>& notes;
    const RollNoteIndex* index;
    const RollSelection& selection;
    const LaneGeometry& lane;
};
