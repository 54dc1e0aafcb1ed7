#pragma once

#include <cstdint>
#include <vector>

#include "engine/NoteData.h"

// One immutable copy of the sketch for the audio thread, built on the message
// thread after an edit. Besides the store's list it carries the list as it
// plays, with every chopped note already cut into its slices, so the audio
// thread never has to build (and allocate) that expansion itself.
class NoteSnapshot
{
public:
    NoteSnapshot (std::vector<NoteData> storeNotes, std::uint64_t version);

    // The notes as the store holds them, in store order.
    const std::vector<NoteData>& getNotes() const noexcept { return notes; }

    // The notes as they play: chopped notes replaced by their slices. The
    // same list as getNotes() when no note carries a chop.
    const std::vector<NoteData>& getPlayedNotes() const noexcept;

    // Counts up by one with every snapshot a store publishes, so a reader can
    // tell a new list from the one it already indexed.
    std::uint64_t getVersion() const noexcept { return version; }

private:
    const std::vector<NoteData> notes;
    const bool anyChopped;
    const std::vector<NoteData> expanded;
    const std::uint64_t version;
};
