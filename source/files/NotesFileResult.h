#pragma once

#include <utility>
#include <vector>

#include "engine/NoteData.h"
#include "platform/RegularFile.h"

// What reading a notes file gave: its notes, or why there are none.
struct NotesFileResult
{
    enum class Status
    {
        notes,
        noNotes,  // not such a file, or none of its notes complete
        tooLarge, // more than a sketch may hold, or a file no real one comes near
        unreadable // the file itself could not be read: `why` says why
    };

    Status status = Status::noNotes;
    std::vector<NoteData> notes;
    RegularFileRead why = RegularFileRead::read;
    bool lent = false; // unreadable because a file server has lent it out

    static NotesFileResult of (std::vector<NoteData> read)
    {
        const auto status = read.empty() ? Status::noNotes : Status::notes;
        return { status, std::move (read) };
    }

    // Nothing, for the reason the read of the file gave.
    static NotesFileResult refused (RegularFileRead reason, bool wasLent = false)
    {
        const auto status = reason == RegularFileRead::tooLarge ? Status::tooLarge : Status::unreadable;
        return { status, {}, reason, wasLent };
    }
};
