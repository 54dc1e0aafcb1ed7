/*
 * Joins on two or more selected pitch points inside one transaction. Two points on different notes
 * first try an end-to-start join, which needs the last point of one note and the first point of
 * the other. That join replaces both notes with the joined note. Otherwise the points are grouped
 * by note, and each group of two or more merges into one selected point.
 */
#include "pianoroll/commands/JoinNotesAtPoints.h"

#include <cmath>
#include <map>
#include <vector>

#include "engine/NoteMerge.h"
#include "engine/NoteStore.h"
#include "pianoroll/model/RollSelection.h"

namespace
{
bool isLast (const NoteData& n, int index) { return index == (int) n.pitchPoints.size() - 1; }

// True when the two points join end to start (done, or stopped on an
// empty span); false sends the points to the general case.
bool joinEndToStart (NoteStore::Transaction& edit, RollSelection& selection)
{
    // Taken in the selection set's order, so either point may turn out to be the left note's end.
    const auto first = *selection.selectedPoints.begin();
    const auto second = *std::next (selection.selectedPoints.begin());
    const auto* A = edit.findNote (first.noteId);
    const auto* B = edit.findNote (second.noteId);
    if (A == nullptr || B == nullptr)
        return false;
    const NoteData* left = nullptr;
    const NoteData* right = nullptr;
    if (isLast (*A, first.index) && second.index == 0)
        left = A, right = B;
    else if (isLast (*B, second.index) && first.index == 0)
        left = B, right = A;
    else
        return false;

    MergedNote joined;
    double middleT = 0.0;
    // A failed join still returns true, so the general merge is not tried and the transaction
    // closes with nothing changed.
    if (! joinNotesEndToStart (*left, *right, joined, middleT))
        return true;
    const auto leftId = left->id, rightId = right->id;
    edit.removeNote (leftId);
    edit.removeNote (rightId);
    const auto id = edit.createNote (joined.noteNumber, joined.startBeat, joined.lengthBeats);
    edit.setPitchPoints (id, joined.pitchPoints);
    selection.selectedNotes = { id };
    selection.focusNoteId = id;
    selection.selectedPoints.clear();
    // Selects the joined note's point at the join, matched by a t within 0.001 of middleT.
    for (size_t i = 0; i < joined.pitchPoints.size(); ++i)
        if (std::abs (joined.pitchPoints[i].t - middleT) < 0.001)
        {
            selection.selectedPoints.insert ({ id, (int) i });
            break;
        }
    return true;
}

void mergePointsPerNote (NoteStore::Transaction& edit, RollSelection& selection)
{
    std::map<int, std::vector<int>> byNote;
    for (const auto& p : selection.selectedPoints)
        byNote[p.noteId].push_back (p.index);
    selection.selectedPoints.clear();
    // A note with only one selected point drops out of the selection and is not merged.
    for (const auto& [id, indices] : byNote)
        if (indices.size() >= 2)
            if (const auto r = edit.mergePitchPoints (id, indices); r >= 0)
                selection.selectedPoints.insert ({ id, r });
}
} // namespace

void joinNotesAtPoints (NoteStore& store, RollSelection& selection)
{
    if (selection.selectedPoints.size() < 2)
        return;
    NoteStore::Transaction edit (store);
    const auto& points = selection.selectedPoints;
    const bool twoNotes = points.size() == 2 && points.begin()->noteId != std::next (points.begin())->noteId;
    if (twoNotes && joinEndToStart (edit, selection))
        return;
    mergePointsPerNote (edit, selection);
}
