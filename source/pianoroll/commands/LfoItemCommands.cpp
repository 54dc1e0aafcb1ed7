#include "pianoroll/commands/LfoItemCommands.h"

#include <optional>

#include "engine/NoteStore.h"

namespace
{
std::optional<NoteData> findNote (NoteStore& store, int id)
{
    for (auto& note : store.copyNotes())
        if (note.id == id)
            return note;
    return std::nullopt;
}

bool hasPitchItem (NoteStore& store, int id, int index)
{
    const auto note = findNote (store, id);
    return note && index >= 0 && index < (int) note->pitchLfos.size();
}
} // namespace

void bakePitchLfoItem (NoteStore& store, int noteId, int index)
{
    if (! hasPitchItem (store, noteId, index))
        return;
    store.pushUndo();
    store.bakePitchLfo (noteId, index);
}

void deletePitchLfoItem (NoteStore& store, int noteId, int index)
{
    if (! hasPitchItem (store, noteId, index))
        return;
    store.pushUndo();
    store.removePitchLfo (noteId, index);
}

void bakeExpressionLfoItem (NoteStore& store, int noteId, int index)
{
    auto note = findNote (store, noteId);
    if (! note || index < 0 || index >= (int) note->exprLfos.size())
        return;
    const auto item = note->exprLfos[(size_t) index];
    if (item.EAP.empty())
    {
        store.removeExprLfo (noteId, index);
        return;
    }
    store.pushUndo();
    const auto& lane = laneOf (*note, item.lane);
    std::vector<PitchPoint> baked;
    for (const auto& p : lane)
        if (p.t < item.t0 - 0.0001)
            baked.push_back (p);
    baked.insert (baked.end(), item.EAP.begin(), item.EAP.end());
    for (const auto& p : lane)
        if (p.t > item.t1 + 0.0001)
            baked.push_back (p);
    switch (item.lane)
    {
        case Lane::pressure: store.setPressurePoints (noteId, baked); break;
        case Lane::slide: store.setSlidePoints (noteId, baked); break;
        case Lane::pan: store.setPanPoints (noteId, baked); break;
    }
    store.removeExprLfo (noteId, index);
}

void deleteExpressionLfoItem (NoteStore& store, int noteId, int index)
{
    auto note = findNote (store, noteId);
    if (! note || index < 0 || index >= (int) note->exprLfos.size())
        return;
    store.pushUndo();
    store.removeExprLfo (noteId, index);
}
