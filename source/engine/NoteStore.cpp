#include "engine/NoteStore.h"

#include <algorithm>

using Guard = std::lock_guard<std::mutex>;

NoteStore::NoteStore() = default;
NoteStore::~NoteStore() = default;

//==============================================================================
const SharedNote* NoteStore::findLocked (int id) const
{
    for (const auto& n : notes)
        if (n->id == id)
            return &n;
    return nullptr;
}

// Publish first: once the audio side sees `changed` the snapshot waits.
void NoteStore::publishLocked()
{
    auto snapshot = pipeline.takeSpare();
    if (snapshot == nullptr)
        snapshot = std::make_unique<NoteSnapshot>();

    snapshot->rebuild (notes, ++publishedVersion);
    pipeline.publish (std::move (snapshot));
    changed.store (true);
}

void NoteStore::pushBounded (std::deque<SharedNoteList>& stack, SharedNoteList list)
{
    stack.push_back (std::move (list));
    if (stack.size() > maxUndoSteps)
        stack.pop_front();
}

// A full stack hands its oldest step's room to the new one, so a long
// session stops allocating for its undo steps.
void NoteStore::pushUndoLocked()
{
    SharedNoteList step;
    if (undoStack.size() >= maxUndoSteps)
    {
        step = std::move (undoStack.front());
        undoStack.pop_front();
    }

    step.assign (notes.begin(), notes.end());
    undoStack.push_back (std::move (step));
    redoStack.clear();
}

void NoteStore::swapInLocked (std::deque<SharedNoteList>& from, std::deque<SharedNoteList>& to)
{
    if (from.empty())
        return;

    pushBounded (to, std::move (notes));
    notes = std::move (from.back());
    from.pop_back();
    keepIdsAboveLocked();
    version.fetch_add (1);
    publishLocked();
}

void NoteStore::keepIdsAboveLocked() noexcept
{
    // A step from before a sketch was replaced holds ids the new numbering
    // may hand out again.
    for (const auto& n : notes)
        if (n->id >= nextId)
            nextId = n->id + 1;
}

//==============================================================================
int NoteStore::addNote (NoteData note)
{
    return single().addNote (std::move (note));
}

int NoteStore::createNote (int noteNumber, double startBeat, double lengthBeats)
{
    return single().createNote (noteNumber, startBeat, lengthBeats);
}

void NoteStore::removeNote (int id)
{
    single().removeNote (id);
}

const NoteData* NoteStore::findNote (int id)
{
    Guard guard (mutex);
    const auto* slot = findLocked (id);
    return slot != nullptr ? slot->get() : nullptr;
}

NoteStore::NoteList NoteStore::copyNotes()
{
    Guard guard (mutex);
    NoteList copy;
    copy.reserve (notes.size());
    for (const auto& note : notes)
        copy.push_back (*note);
    return copy;
}

SharedNoteList NoteStore::shareNotes()
{
    Guard guard (mutex);
    return notes;
}

void NoteStore::clear()
{
    single().clear();
}

std::set<int> NoteStore::replaceNotes (const std::set<int>& idsToRemove, NoteList& newNotes)
{
    return single().replaceNotes (idsToRemove, newNotes);
}

std::set<int> NoteStore::bakeChop (int id)
{
    return single().bakeChop (id);
}

std::pair<int, int> NoteStore::splitNote (int id, double beat)
{
    return single().splitNote (id, beat);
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
    pushUndoLocked();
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
    swapInLocked (undoStack, redoStack);
}

void NoteStore::redo()
{
    Guard guard (mutex);
    swapInLocked (redoStack, undoStack);
}

size_t NoteStore::getUndoStepCount()
{
    Guard guard (mutex);
    return undoStack.size();
}

size_t NoteStore::getRedoStepCount()
{
    Guard guard (mutex);
    return redoStack.size();
}

//==============================================================================
void NoteStore::addPitchPoint (int id, double t, double v)
{
    single().addPitchPoint (id, t, v);
}

void NoteStore::setPitchPoints (int id, const std::vector<PitchPoint>& points)
{
    single().setPitchPoints (id, points);
}

void NoteStore::shiftPitchPoints (int id, double semitones)
{
    single().shiftPitchPoints (id, semitones);
}

void NoteStore::movePitchPoint (int id, int index, double t, double v)
{
    single().movePitchPoint (id, index, t, v);
}

void NoteStore::movePitchPointFree (int id, int index, double t, double v)
{
    single().movePitchPointFree (id, index, t, v);
}

void NoteStore::removePitchPoint (int id, int index)
{
    single().removePitchPoint (id, index);
}

void NoteStore::setPointHandles (int id, int index, double hix, double hiy, double hox, double hoy)
{
    single().setPointHandles (id, index, hix, hiy, hox, hoy);
}

void NoteStore::setPointHandle (int id, int index, bool inHandle, double x, double y)
{
    single().setPointHandle (id, index, inHandle, x, y);
}

void NoteStore::clearPointHandles (int id, int index)
{
    single().clearPointHandles (id, index);
}

void NoteStore::setHandlesBroken (int id, int index, bool broken)
{
    single().setHandlesBroken (id, index, broken);
}

int NoteStore::mergePitchPoints (int id, const std::vector<int>& indices)
{
    return single().mergePitchPoints (id, indices);
}

bool NoteStore::absorbStartBend (int id)
{
    return single().absorbStartBend (id);
}

void NoteStore::resizeNote (int id, double lengthBeats)
{
    single().resizeNote (id, lengthBeats);
}

void NoteStore::setLength (int id, double lengthBeats)
{
    single().setLength (id, lengthBeats);
}

void NoteStore::setStartAndLength (int id, double startBeat, double lengthBeats)
{
    single().setStartAndLength (id, startBeat, lengthBeats);
}

void NoteStore::moveNote (int id, int noteNumber, double startBeat)
{
    single().moveNote (id, noteNumber, startBeat);
}

void NoteStore::setVelocity (int id, int velocity)
{
    single().setVelocity (id, velocity);
}

void NoteStore::setReleaseVelocity (int id, int velocity)
{
    single().setReleaseVelocity (id, velocity);
}

void NoteStore::setGhosted (int id, bool ghosted)
{
    single().setGhosted (id, ghosted);
}

void NoteStore::setColours (int id, std::uint32_t colourA, std::uint32_t colourB)
{
    single().setColours (id, colourA, colourB);
}

void NoteStore::clearColours (int id)
{
    single().clearColours (id);
}

void NoteStore::setLineWidth (int id, float width)
{
    single().setLineWidth (id, width);
}

void NoteStore::setPointColour (int id, std::uint32_t colour)
{
    single().setPointColour (id, colour);
}

void NoteStore::clearPointColour (int id)
{
    single().clearPointColour (id);
}

void NoteStore::setPitchLfo (int id, const PitchLfo& lfo)
{
    single().setPitchLfo (id, lfo);
}

void NoteStore::replacePitchLfo (int id, int index, const PitchLfo& lfo)
{
    single().replacePitchLfo (id, index, lfo);
}

void NoteStore::removePitchLfo (int id, int index)
{
    single().removePitchLfo (id, index);
}

void NoteStore::bakePitchLfo (int id, int index)
{
    single().bakePitchLfo (id, index);
}

void NoteStore::setExprLfo (int id, const ExprLfo& lfo)
{
    single().setExprLfo (id, lfo);
}

void NoteStore::removeExprLfo (int id, int index)
{
    single().removeExprLfo (id, index);
}

void NoteStore::removeChop (int id)
{
    single().removeChop (id);
}
