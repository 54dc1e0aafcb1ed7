#pragma once

#include <utility>
#include <vector>

#include "engine/NoteData.h"

// What reading a notes file gave: its notes, or why there are none.
struct NotesFileResult
{
    enum class Status
    {
        notes,
        noNotes,  // not such a file, or none of its notes complete
        tooLarge  // more than a sketch may hold, or a file no real one comes near
    };

    Status status = Status::noNotes;
    std::vector<NoteData> notes;

    static NotesFileResult of (std::vector<NoteData> read)
    {
        const auto status = read.empty() ? Status::noNotes : Status::notes;
        return { status, std::move (read) };
    }
};
