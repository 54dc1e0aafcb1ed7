#include "engine/NoteSnapshotPipeline.h"

NoteSnapshotPipeline::~NoteSnapshotPipeline()
{
    // The reader has stopped by now: everything left is ours to free.
    delete pending.exchange (nullptr);
    collectRetired();
    delete current;
}

void NoteSnapshotPipeline::publish (std::unique_ptr<NoteSnapshot> fresh)
{
    collectRetired();
    takeBack (pending.exchange (fresh.release(), std::memory_order_acq_rel));
}

void NoteSnapshotPipeline::collectRetired()
{
    for (auto& slot : retired)
        takeBack (slot.exchange (nullptr, std::memory_order_acq_rel));
}

std::unique_ptr<NoteSnapshot> NoteSnapshotPipeline::takeSpare()
{
    collectRetired();
    if (spare != nullptr)
        return std::move (spare);

    // A published snapshot the reader has not taken is ours again: the one
    // about to be built supersedes it, and building into it reuses its room
    // (a whole sketch's slices, when one was just loaded or the audio is off).
    return std::unique_ptr<NoteSnapshot> (pending.exchange (nullptr, std::memory_order_acq_rel));
}

void NoteSnapshotPipeline::takeBack (NoteSnapshot* old)
{
    if (old == nullptr)
        return;

    if (spare == nullptr)
        spare.reset (old);
    else
        delete old;
}

bool NoteSnapshotPipeline::hasPending() const noexcept
{
    return pending.load (std::memory_order_acquire) != nullptr;
}

int NoteSnapshotPipeline::findFreeRetiredSlot() const noexcept
{
    for (int i = 0; i < retiredSlots; ++i)
        if (retired[(size_t) i].load (std::memory_order_acquire) == nullptr)
            return i;

    return -1;
}

const NoteSnapshot* NoteSnapshotPipeline::takeLatest() noexcept
{
    if (! hasPending())
        return nullptr;

    // Only this thread fills slots, so a slot seen empty stays empty until we
    // fill it. With none free, keep the current list and try next block.
    const int slot = findFreeRetiredSlot();
    if (slot < 0)
        return nullptr;

    auto* fresh = pending.exchange (nullptr, std::memory_order_acq_rel);
    if (fresh == nullptr)
        return nullptr;

    if (current != nullptr)
        retired[(size_t) slot].store (current, std::memory_order_release);

    current = fresh;
    return current;
}
