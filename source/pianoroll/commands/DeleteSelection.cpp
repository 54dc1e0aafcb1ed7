/*
 * Tries three delete cases in priority order. Each case returns false without touching anything
 * when it doesn't apply, so the next one is tried. Lane points are erased from a copy of the
 * note's lane and written back whole. Pitch points are grouped per note and removed from the back.
 * Notes are removed by id. Each case opens its transaction in an inner scope and clears its own
 * selection after that scope closes.
 */
#include "pianoroll/commands/DeleteSelection.h"

#include <map>
#include <vector>

#include "engine/NoteStore.h"
#include "pianoroll/RollEditContext.h"
#include "pianoroll/RollTypes.h"
#include "pianoroll/commands/LaneClipboard.h"

namespace
{
// Linear search of the roll's copy; null when the id is gone.
const NoteData* findIn (const std::vector<NoteData>& notes, int id)
{
    for (const auto& note : notes)
        if (note.id == id)
            return &note;
    return nullptr;
}

bool deleteLanePoints (RollEditContext& context)
{
    auto& model = context.model;
    auto& chosen = model.laneSelection;
    const auto kind = model.lane.expressionLane.lane;
    if (! model.lane.expanded || ! kind.has_value() || chosen.points.empty())
        return false;
    const auto* note = findIn (context.notes, chosen.pointsNoteId);
    const auto* points = note != nullptr ? &laneOf (*note, *kind) : nullptr;
    // A lane of two points or fewer has nothing deletable, so no undo step is pushed and the later
    // cases are tried.
    if (points == nullptr || points->size() <= 2)
        return false;

    // A lane keeps its two end points whatever was selected.
    auto lane = *points;
    // Walks the chosen indices from the back, so with ascending indices no erase shifts one still
    // to go. Indices past the lane's current size are skipped.
    for (auto it = chosen.points.rbegin(); it != chosen.points.rend(); ++it)
        if (lane.size() > 2 && *it >= 0 && *it < (int) lane.size())
            lane.erase (lane.begin() + *it);

    {
        NoteStore::Transaction edit (context.store);
        edit.setLanePoints (*kind, note->id, lane);
    }
    chosen.points.clear();
    chosen.pointsNoteId = -1;
    return true;
}

bool deletePitchPoints (RollEditContext& context)
{
    auto& selection = context.model.selection;
    if (context.model.tools.currentTool != pointTool || selection.selectedPoints.empty())
        return false;

    // Groups indices per note in their selection order; each group is then removed from its end.
    std::map<int, std::vector<int>> byNote;
    for (const auto& ref : selection.selectedPoints)
        byNote[ref.noteId].push_back (ref.index);

    {
        NoteStore::Transaction edit (context.store);
        for (auto& [id, indices] : byNote)
            for (auto it = indices.rbegin(); it != indices.rend(); ++it)
                edit.removePitchPoint (id, *it);
    }
    selection.selectedPoints.clear();
    return true;
}

bool deleteNotes (RollEditContext& context)
{
    auto& selection = context.model.selection;
    if (selection.selectedNotes.empty() && selection.focusNoteId < 0)
        return false;

    {
        NoteStore::Transaction edit (context.store);
        if (selection.selectedNotes.empty())
            edit.removeNote (selection.focusNoteId);
        for (const int id : selection.selectedNotes)
            edit.removeNote (id);
    }
    selection.selectedNotes.clear();
    selection.focusNoteId = -1;
    selection.selectedPoints.clear();
    return true;
}
} // namespace

bool deleteSelection (RollEditContext& context)
{
    return deleteLanePoints (context) || deletePitchPoints (context) || deleteNotes (context);
}
