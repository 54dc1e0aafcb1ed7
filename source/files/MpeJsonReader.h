#pragma once

#include <cstddef>
#include <vector>

#include "engine/NoteData.h"

// Reads the notes of a ".mpe" document in one pass over its text, without
// building the framework's object tree, which costs many times the parse on
// a large sketch. It reads what the framework's reader reads: strict JSON,
// a later duplicate key replacing an earlier one, a value of another kind
// converted the framework's way (a number given as text, a flag given as a
// number); anything that is not JSON refuses the whole document.
//
// The text must have passed SafeMarkup's JSON screening (valid UTF-8, no
// NUL, bounded nesting); nesting is bounded here too. Values are taken as
// they stand; MpeNotesFile mends them.
class MpeJsonReader
{
public:
    enum class Result
    {
        notes,       // a root object; `notes` holds its "notes" array's objects (maybe none)
        noNotes,     // not JSON, not an object, or no "notes" array
        tooLarge     // more notes, or a longer curve, than a sketch may hold
    };

    // One note as written, with which of the optional keys were present.
    struct RawNote
    {
        NoteData note;
        bool hasVelocity = false;
        bool hasReleaseVelocity = false;
    };

    static Result read (const char* text, std::size_t size, std::vector<RawNote>& notes);
};
