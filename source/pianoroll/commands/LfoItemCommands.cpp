/*
 * LFO item commands check the note id and item index against the store before opening any
 * transaction, so a target that no longer matches pushes no undo step. Pitch items are baked or
 * removed by the store itself. An expression item is baked here by splicing its generated points
 * into its lane, then removed in the same transaction.
 */
#include "pianoroll/commands/LfoItemCommands.h"

#include "engine/NoteStore.h"

namespace
{
bool hasPitchItem (const NoteData* note, int index)
{
    return note != nullptr && index >= 0 && index < (int) note->pitchLfos.size();
}

bool hasExpressionItem (const NoteData* note, int index)
{
    return note != nullptr && index >= 0 && index < (int) note->exprLfos.size();
}

// The lane's points before the item's span, its generated points, and the
// lane's points after the span.
std::vector<PitchPoint> bakedLane (const NoteData& note, const ExprLfo& item)
{
    const auto& lane = laneOf (note, item.lane);
    std::vector<PitchPoint> baked;
    // The 0.0001 margin also drops lane points lying at the span's ends, so the generated points
    // replace them. For example, with t0 at 0.25, a point at 0.24995 is dropped.
    for (const auto& p : lane)
        if (p.t < item.t0 - 0.0001)
            baked.push_back (p);
    baked.insert (baked.end(), item.EAP.begin(), item.EAP.end());
    for (const auto& p : lane)
        if (p.t > item.t1 + 0.0001)
            baked.push_back (p);
    return baked;
}
} // namespace

void bakePitchLfoItem (NoteStore& store, int noteId, int index)
{
    if (! hasPitchItem (store.findNote (noteId), index))
        return;
    NoteStore::Transaction (store).bakePitchLfo (noteId, index);
}

void deletePitchLfoItem (NoteStore& store, int noteId, int index)
{
    if (! hasPitchItem (store.findNote (noteId), index))
        return;
    NoteStore::Transaction (store).removePitchLfo (noteId, index);
}

void bakeExpressionLfoItem (NoteStore& store, int noteId, int index)
{
    const auto* found = store.findNote (noteId);
    if (! hasExpressionItem (found, index))
        return;
    const auto item = found->exprLfos[(size_t) index];
    if (item.EAP.empty())
    {
        NoteStore::Transaction (store, NoteStore::UndoStep::none).removeExprLfo (noteId, index);
        return;
    }
    // Built from the store's note before the transaction opens, so both writes below share one
    // undo step.
    const auto baked = bakedLane (*found, item);
    NoteStore::Transaction edit (store);
    edit.setLanePoints (item.lane, noteId, baked);
    edit.removeExprLfo (noteId, index);
}

void deleteExpressionLfoItem (NoteStore& store, int noteId, int index)
{
    if (! hasExpressionItem (store.findNote (noteId), index))
        return;
    NoteStore::Transaction (store).removeExprLfo (noteId, index);
}
