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
