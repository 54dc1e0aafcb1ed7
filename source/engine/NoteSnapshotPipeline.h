#pragma once

#include <array>
#include <atomic>
#include <memory>

#include "engine/NoteSnapshot.h"

// Hands the newest NoteSnapshot from the message thread to the audio thread
// without a lock, and without the audio thread ever allocating or freeing.
//
// One writer (the message thread) and one reader (the audio thread). Each
// pointer is owned by exactly one side at a time, moved by atomic exchanges:
// - publish() swaps the new snapshot into `pending`; a snapshot the reader
//   never took comes back and is freed there, on the message thread;
// - takeLatest() swaps `pending` for null, keeps the new one as `current`
//   and parks the previous `current` in a retired slot;
// - publish() and collectRetired() take back what the reader parked: one
//   snapshot is kept as a spare to be built again (takeSpare), the rest
//   are freed, always on the message thread.
class NoteSnapshotPipeline
{
public:
    NoteSnapshotPipeline() = default;
    ~NoteSnapshotPipeline();

    NoteSnapshotPipeline (const NoteSnapshotPipeline&) = delete;
    NoteSnapshotPipeline& operator= (const NoteSnapshotPipeline&) = delete;

    // Message thread.
    void publish (std::unique_ptr<NoteSnapshot> fresh);
    void collectRetired();
    // A snapshot no reader holds any more (a spare, or else a published one
    // the reader has not taken yet), to rebuild and publish; null when there
    // is none.
    std::unique_ptr<NoteSnapshot> takeSpare();

    // Audio thread. True when a published snapshot waits to be taken.
    bool hasPending() const noexcept;
    // The newest published snapshot when there is one the reader has not
    // taken yet, else null. The pointer stays valid until the next take.
    const NoteSnapshot* takeLatest() noexcept;

private:
    // Every take needs a publish and every publish collects first, so at most
    // two retired snapshots can wait at once; the rest is headroom.
    static constexpr int retiredSlots = 8;

    int findFreeRetiredSlot() const noexcept;
    void takeBack (NoteSnapshot* old);

    std::atomic<NoteSnapshot*> pending { nullptr };
    std::array<std::atomic<NoteSnapshot*>, retiredSlots> retired {};
    NoteSnapshot* current = nullptr; // the reader's alone
    std::unique_ptr<NoteSnapshot> spare; // the writer's alone
};
