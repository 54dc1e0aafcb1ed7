#include "engine/NoteStore.h"

#include <algorithm>

#include "engine/ChopSlicing.h"
#include "engine/NoteSplitting.h"

using Guard = std::lock_guard<std::mutex>;

NoteStore::NoteStore() = default;
NoteStore::~NoteStore() = default;

//==============================================================================
NoteStore::DirectEdit::DirectEdit (NoteStore& s) : store (s), lock (s.mutex) {}

NoteStore::DirectEdit::~DirectEdit()
{
    if (notesChanged)
        store.markChangedLocked();
}

NoteStore::Batch::Batch (NoteStore& s) : store (s)
{
    store.batchDepth.fetch_add (1);
}

NoteStore::Batch::~Batch()
{
    if (store.batchDepth.fetch_sub (1) != 1)
        return;

    Guard guard (store.mutex);
    if (store.publishDeferred)
        store.markChangedLocked();
}

//==============================================================================
NoteData* NoteStore::findNoteLocked (int id)
{
    for (auto& n : notes)
        if (n.id == id)
            return &n;
    return nullptr;
}

int NoteStore::takeInLocked (NoteData& note)
{
    note.id = nextId++;
    giveEmptyLanesDefaults (note);
    notes.push_back (note);
    return note.id;
}

void NoteStore::keepIdsAboveLocked() noexcept
{
    // A step from before a sketch was replaced holds ids the new numbering
    // may hand out again.
    for (const auto& n : notes)
        if (n.id >= nextId)
            nextId = n.id + 1;
}

void NoteStore::removeNoteLocked (int id)
{
    notes.erase (std::remove_if (notes.begin(), notes.end(),
                                 [id] (const NoteData& n) { return n.id == id; }),
                 notes.end());
}

void NoteStore::markChangedLocked()
{
    if (batchDepth.load() > 0)
    {
        publishDeferred = true;
        changed.store (true);
        return;
    }

    // Publish first: once the audio side sees `changed` the snapshot waits.
    publishDeferred = false;
    pipeline.publish (std::make_unique<NoteSnapshot> (notes, ++publishedVersion));
    changed.store (true);
}

void NoteStore::pushBounded (std::deque<NoteList>& stack, NoteList list)
{
    stack.push_back (std::move (list));
    if (stack.size() > maxUndoSteps)
        stack.pop_front();
}

template <typename Edit>
bool NoteStore::editNote (int id, Edit&& edit, bool publishes)
{
    Guard guard (mutex);
    auto* note = findNoteLocked (id);
    if (note == nullptr || ! edit (*note))
        return false;

    if (publishes)
        markChangedLocked();
    return true;
}

//==============================================================================
int NoteStore::addNote (NoteData note)
{
    Guard guard (mutex);
    const int id = takeInLocked (note);
    markChangedLocked();
    return id;
}

int NoteStore::createNote (int noteNumber, double startBeat, double lengthBeats)
{
    NoteData note;
    note.noteNumber = noteNumber;
    note.startBeat = startBeat;
    note.lengthBeats = lengthBeats;
    return addNote (std::move (note));
}

void NoteStore::removeNote (int id)
{
    Guard guard (mutex);
    removeNoteLocked (id);
    markChangedLocked();
}

const NoteData* NoteStore::findNote (int id)
{
    Guard guard (mutex);
    return findNoteLocked (id);
}

NoteStore::NoteList NoteStore::copyNotes()
{
    Guard guard (mutex);
    return notes;
}

void NoteStore::clear()
{
    Guard guard (mutex);
    notes.clear();
    markChangedLocked();
}

std::set<int> NoteStore::replaceNotes (const std::set<int>& idsToRemove, NoteList& newNotes)
{
    Guard guard (mutex);
    notes.erase (std::remove_if (notes.begin(), notes.end(),
                                 [&] (const NoteData& n) { return idsToRemove.count (n.id) > 0; }),
                 notes.end());

    std::set<int> newIds;
    for (auto& note : newNotes)
        newIds.insert (takeInLocked (note));

    markChangedLocked();
    return newIds;
}

std::set<int> NoteStore::bakeChop (int id)
{
    NoteData source;
    {
        Guard guard (mutex);
        const auto* note = findNoteLocked (id);
        if (note == nullptr)
            return {};
        source = *note;
    }

    if (! source.hasChop || chopRangesOf (source).empty())
        return {};

    // Cut without the lock: every writer runs on this (the message) thread.
    auto slices = bakedChopSlices (source);

    Guard guard (mutex);
    std::set<int> newIds;
    for (auto& slice : slices)
    {
        slice.id = nextId++;
        newIds.insert (slice.id);
    }

    removeNoteLocked (id);
    notes.insert (notes.end(), std::make_move_iterator (slices.begin()),
                  std::make_move_iterator (slices.end()));
    markChangedLocked();
    return newIds;
}

std::pair<int, int> NoteStore::splitNote (int id, double beat)
{
    Guard guard (mutex);
    const auto* source = findNoteLocked (id);
    NoteData left, right;
    if (source == nullptr || ! splitNoteData (*source, beat, left, right))
        return { -1, -1 };

    left.id = nextId++;
    right.id = nextId++;
    const std::pair<int, int> ids { left.id, right.id };

    removeNoteLocked (id);
    notes.push_back (std::move (left));
    notes.push_back (std::move (right));
    markChangedLocked();
    return ids;
}

bool NoteStore::fetchIfChanged (const NoteSnapshot*& out) noexcept
{
    if (! changed.load())
        return false;

    // Cleared before the take, so that a publish racing with it sets the flag
    // again and the next block looks once more.
    changed.store (false);

    if (const auto* fresh = pipeline.takeLatest())
    {
        out = fresh;
        return true;
    }

    if (pipeline.hasPending())
        changed.store (true); // could not retire the old list yet: next block

    return false;
}

//==============================================================================
void NoteStore::pushUndo()
{
    Guard guard (mutex);
    pushBounded (undoStack, notes);
    redoStack.clear();
}

bool NoteStore::canUndo()
{
    Guard guard (mutex);
    return ! undoStack.empty();
}

bool NoteStore::canRedo()
{
    Guard guard (mutex);
    return ! redoStack.empty();
}

void NoteStore::undo()
{
    Guard guard (mutex);
    if (undoStack.empty())
        return;

    pushBounded (redoStack, std::move (notes));
    notes = std::move (undoStack.back());
    undoStack.pop_back();
    keepIdsAboveLocked();
    markChangedLocked();
}

void NoteStore::redo()
{
    Guard guard (mutex);
    if (redoStack.empty())
        return;

    pushBounded (undoStack, std::move (notes));
    notes = std::move (redoStack.back());
    redoStack.pop_back();
    keepIdsAboveLocked();
    markChangedLocked();
}

//==============================================================================
void NoteStore::addPitchPoint (int id, double t, double v)
{
    editNote (id, [&] (NoteData& n)
    {
        n.pitchPoints.push_back ({ t, v });
        sortByTime (n.pitchPoints);
        return true;
    });
}

void NoteStore::setPitchPoints (int id, const std::vector<PitchPoint>& points)
{
    editNote (id, [&] (NoteData& n)
    {
        n.pitchPoints = points;
        sortByTime (n.pitchPoints);
        return true;
    });
}

void NoteStore::shiftPitchPoints (int id, double semitones)
{
    editNote (id, [&] (NoteData& n)
    {
        for (auto& p : n.pitchPoints)
            p.v += semitones;
        return true;
    });
}

void NoteStore::movePitchPoint (int id, int index, double t, double v)
{
    editNote (id, [&] (NoteData& n)
    {
        if (! isValidIndex (n.pitchPoints, index))
            return false;
        auto& p = n.pitchPoints[(size_t) index];
        p.t = clampBetweenNeighbours (n.pitchPoints, index, t);
        p.v = v;
        return true;
    });
}

void NoteStore::movePitchPointFree (int id, int index, double t, double v)
{
    editNote (id, [&] (NoteData& n)
    {
        if (! isValidIndex (n.pitchPoints, index))
            return false;
        auto& p = n.pitchPoints[(size_t) index];
        p.t = std::clamp (t, 0.0, 1.0);
        p.v = v;
        return true;
    });
}

void NoteStore::removePitchPoint (int id, int index)
{
    editNote (id, [&] (NoteData& n)
    {
        if (! isValidIndex (n.pitchPoints, index))
            return false;
        n.pitchPoints.erase (n.pitchPoints.begin() + index);
        return true;
    });
}

void NoteStore::setPointHandles (int id, int index, double hix, double hiy, double hox, double hoy)
{
    editNote (id, [&] (NoteData& n)
    {
        if (! isValidIndex (n.pitchPoints, index))
            return false;
        auto& p = n.pitchPoints[(size_t) index];
        p.hix = hix;
        p.hiy = hiy;
        p.hox = hox;
        p.hoy = hoy;
        return true;
    });
}

void NoteStore::setPointHandle (int id, int index, bool inHandle, double x, double y)
{
    editNote (id, [&] (NoteData& n)
    {
        if (! isValidIndex (n.pitchPoints, index))
            return false;
        auto& p = n.pitchPoints[(size_t) index];
        (inHandle ? p.hix : p.hox) = x;
        (inHandle ? p.hiy : p.hoy) = y;
        return true;
    });
}

void NoteStore::clearPointHandles (int id, int index)
{
    // Two operations, one after the other: the lock is never held across.
    setPointHandles (id, index, 0.0, 0.0, 0.0, 0.0);
    setHandlesBroken (id, index, false);
}

void NoteStore::setHandlesBroken (int id, int index, bool broken)
{
    // Only how the handles are dragged changes, not the sound: no publish.
    editNote (id, [&] (NoteData& n)
    {
        if (! isValidIndex (n.pitchPoints, index))
            return false;
        n.pitchPoints[(size_t) index].broken = broken;
        return true;
    }, false);
}

int NoteStore::mergePitchPoints (int id, const std::vector<int>& indices)
{
    if (indices.size() < 2)
        return -1;

    int newIndex = -1;
    editNote (id, [&] (NoteData& n)
    {
        newIndex = mergePitchPointsOf (n, indices);
        return newIndex >= 0;
    });
    return newIndex;
}

bool NoteStore::absorbStartBend (int id)
{
    return editNote (id, [] (NoteData& n) { return absorbStartBendInto (n); });
}

//==============================================================================
void NoteStore::addLanePoint (Lane lane, int id, double t, double v)
{
    editNote (id, [&] (NoteData& n)
    {
        auto& points = laneOf (n, lane);
        points.push_back ({ t, std::clamp (v, 0.0, 1.0) });
        sortByTime (points);
        laneEditedFlagOf (n, lane) = true;
        return true;
    });
}

void NoteStore::moveLanePoint (Lane lane, int id, int index, double t, double v)
{
    editNote (id, [&] (NoteData& n)
    {
        auto& points = laneOf (n, lane);
        if (! isValidIndex (points, index))
            return false;
        auto& p = points[(size_t) index];
        p.t = clampBetweenNeighbours (points, index, t);
        p.v = std::clamp (v, 0.0, 1.0);
        laneEditedFlagOf (n, lane) = true;
        return true;
    });
}

void NoteStore::removeLanePoint (Lane lane, int id, int index)
{
    editNote (id, [&] (NoteData& n)
    {
        auto& points = laneOf (n, lane);
        if (! isValidIndex (points, index))
            return false;
        points.erase (points.begin() + index);
        laneEditedFlagOf (n, lane) = true;
        return true;
    });
}

void NoteStore::setLanePoints (Lane lane, int id, const std::vector<PitchPoint>& points)
{
    editNote (id, [&] (NoteData& n)
    {
        laneOf (n, lane) = points;
        sortByTime (laneOf (n, lane));
        laneEditedFlagOf (n, lane) = true;
        return true;
    });
}

//==============================================================================
void NoteStore::resizeNote (int id, double lengthBeats)
{
    editNote (id, [&] (NoteData& n)
    {
        resizeKeepingBeats (n, lengthBeats);
        return true;
    });
}

void NoteStore::setLength (int id, double lengthBeats)
{
    editNote (id, [&] (NoteData& n)
    {
        n.lengthBeats = std::max (lengthBeats, minNoteLengthBeats);
        return true;
    });
}

void NoteStore::setStartAndLength (int id, double startBeat, double lengthBeats)
{
    editNote (id, [&] (NoteData& n)
    {
        trimKeepingBeats (n, startBeat, lengthBeats);
        return true;
    });
}

void NoteStore::moveNote (int id, int noteNumber, double startBeat)
{
    editNote (id, [&] (NoteData& n)
    {
        n.noteNumber = std::clamp (noteNumber, 0, 127);
        n.startBeat = startBeat > 0.0 ? startBeat : 0.0;
        return true;
    });
}

//==============================================================================
void NoteStore::setVelocity (int id, int velocity)
{
    editNote (id, [&] (NoteData& n)
    {
        n.velocity = std::clamp (velocity, 1, 127);
        return true;
    });
}

void NoteStore::setReleaseVelocity (int id, int velocity)
{
    editNote (id, [&] (NoteData& n)
    {
        n.releaseVelocity = std::clamp (velocity, 0, 127);
        return true;
    });
}

void NoteStore::setGhosted (int id, bool ghosted)
{
    editNote (id, [&] (NoteData& n)
    {
        n.ghosted = ghosted;
        return true;
    });
}

void NoteStore::setColours (int id, std::uint32_t colourA, std::uint32_t colourB)
{
    editNote (id, [&] (NoteData& n)
    {
        n.colA = colourA;
        n.colB = colourB;
        n.hasColour = true;
        return true;
    });
}

void NoteStore::clearColours (int id)
{
    editNote (id, [] (NoteData& n)
    {
        n.hasColour = false;
        return true;
    });
}

void NoteStore::setLineWidth (int id, float width)
{
    editNote (id, [&] (NoteData& n)
    {
        n.lineW = width;
        return true;
    });
}

void NoteStore::setPointColour (int id, std::uint32_t colour)
{
    editNote (id, [&] (NoteData& n)
    {
        n.ptCol = colour;
        n.hasPointColour = true;
        return true;
    });
}

void NoteStore::clearPointColour (int id)
{
    editNote (id, [] (NoteData& n)
    {
        n.hasPointColour = false;
        return true;
    });
}

//==============================================================================
void NoteStore::setPitchLfo (int id, const PitchLfo& lfo)
{
    editNote (id, [&] (NoteData& n)
    {
        putPitchLfo (n, lfo);
        return true;
    });
}

void NoteStore::removePitchLfo (int id, int index)
{
    editNote (id, [&] (NoteData& n)
    {
        if (index < 0 || (size_t) index >= n.pitchLfos.size())
            return false;
        n.pitchLfos.erase (n.pitchLfos.begin() + index);
        return true;
    });
}

void NoteStore::bakePitchLfo (int id, int index)
{
    editNote (id, [&] (NoteData& n) { return bakePitchLfoOf (n, index); });
}

void NoteStore::setExprLfo (int id, const ExprLfo& lfo)
{
    editNote (id, [&] (NoteData& n)
    {
        putExprLfo (n, lfo);
        return true;
    });
}

void NoteStore::removeExprLfo (int id, int index)
{
    editNote (id, [&] (NoteData& n)
    {
        if (index < 0 || (size_t) index >= n.exprLfos.size())
            return false;
        n.exprLfos.erase (n.exprLfos.begin() + index);
        return true;
    });
}

void NoteStore::removeChop (int id)
{
    editNote (id, [] (NoteData& n)
    {
        n.hasChop = false;
        n.chop = ChopSettings();
        return true;
    });
}
