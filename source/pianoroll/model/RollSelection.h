#pragma once

#include <set>
#include <tuple>
#include <vector>

#include "engine/NoteData.h"

class RollGeometry;

// A point of a note's pitch curve: note id, then index. Sets of them iterate
// note by note. {-1, -1} is none.
struct PointRef
{
    int noteId = -1;
    int index = -1;

    bool isNone() const noexcept { return noteId < 0; }
    bool operator< (const PointRef& other) const noexcept
    {
        return std::tie (noteId, index) < std::tie (other.noteId, other.index);
    }
    bool operator== (const PointRef& other) const noexcept
    {
        return noteId == other.noteId && index == other.index;
    }
    bool operator!= (const PointRef& other) const noexcept { return ! (*this == other); }
};

// The extent of the selected notes: beats, and fractional pitches where the
// curves bend.
struct SelectionBounds
{
    double startBeat = 0.0;
    double endBeat = 0.0;
    double minPitch = 0.0;
    double maxPitch = 0.0;
};

// The roll's two selections: notes with one focus note, and pitch points.
struct RollSelection
{
    std::set<int> selectedNotes;
    // The hovered or last selected note; selected even when not in the set.
    int focusNoteId = -1;
    std::set<PointRef> selectedPoints;

    bool isNoteSelected (int id) const noexcept
    {
        return id == focusNoteId || selectedNotes.count (id) > 0;
    }
    bool isPointSelected (int noteId, int index) const noexcept
    {
        return selectedPoints.count ({ noteId, index }) > 0;
    }

    // The union of the selected notes' spans and sounding pitches (curves and
    // their LFOs sampled at 21 places, handles not counted); all zero when
    // none of `notes` is in the set. The focus note alone does not count.
    SelectionBounds getSelectionBounds (const std::vector<NoteData>& notes) const;

    // Selects the notes, ghosted ones aside, that a rubber band between two
    // corners (pixels, any order) touches: a straight note's body shrunk by
    // 2 px, or a band of 0.3 rows around a sample of a curve. Unless adding,
    // both selections are cleared first. The focus becomes the lowest
    // selected id (-1 when none).
    void selectNotesInRect (const std::vector<NoteData>& notes, const RollGeometry& geometry, float x1, float y1,
                            float x2, float y2, bool addToSelection);
};

// The span and sounding pitch extent of one note, and of several at once.
SelectionBounds noteBounds (const NoteData& note);
SelectionBounds unionOfNoteBounds (const std::vector<const NoteData*>& selected);
