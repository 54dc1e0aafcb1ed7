#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/NoteData.h"
#include "engine/NoteIndex.h"
#include "engine/NoteSpan.h"

// A note once it is in the store: never changed again, so the store's list,
// its undo steps and the audio side's snapshots can all hold the same one.
// An edit puts a changed copy in its place.
using SharedNote = std::shared_ptr<const NoteData>;
using SharedNoteList = std::vector<SharedNote>;

// One immutable view of the sketch for the audio thread, built whole on the
// message thread after an edit: the notes (shared with the store, not
// copied), the list as it plays with every chopped note already cut into
// its slices, the index the renderer searches it with, and where the last
// note ends. The audio thread that takes it does nothing in proportion to
// the sketch, and it is freed on the message thread.
//
// A snapshot the audio side has given back is built again for a later edit
// rather than freed: its lists and index keep their room, so publishing
// allocates nothing once the sketch stops growing.
class NoteSnapshot
{
public:
    NoteSnapshot() = default;

    NoteSnapshot (const NoteSnapshot&) = delete;
    NoteSnapshot& operator= (const NoteSnapshot&) = delete;

    // Message thread, before publishing, on a snapshot no reader holds.
    void rebuild (const SharedNoteList& storeNotes, std::uint64_t newVersion);

    // The notes as the store holds them, in store order.
    NoteSpan getNotes() const noexcept { return storeOrder; }

    // The notes as they play: chopped notes replaced by their slices.
    NoteSpan getPlayedNotes() const noexcept { return played; }

    // The index of getPlayedNotes(). Its queries share one scratch buffer:
    // for the one thread that took the snapshot.
    const NoteIndex& getPlayedIndex() const noexcept { return playedIndex; }

    // Where the last note ends (0 for an empty sketch).
    double getEndBeat() const noexcept { return endBeat; }

    // Counts up by one with every snapshot a store publishes, so a reader can
    // tell a new list from the one it already has.
    std::uint64_t getVersion() const noexcept { return version; }

private:
    SharedNoteList notes;
    std::vector<const NoteData*> storeOrder;
    std::vector<NoteData> slices; // of the chopped notes, in play order
    std::vector<const NoteData*> played;
    NoteIndex playedIndex;
    double endBeat = 0.0;
    std::uint64_t version = 0;

    void cutChoppedNotes();
};
