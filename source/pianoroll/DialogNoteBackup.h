#pragma once

#include <set>
#include <vector>

#include "engine/NoteData.h"

class NoteStore;

// The selected notes whole (timing, curves and lanes) as a generator dialog
// found them when it opened, to put back before each preview and on Cancel,
// so every preview starts from the same notes and Cancel leaves no trace.
class DialogNoteBackup
{
public:
    // Keeps the notes of `notes` that are in `selection`, in their order.
    void take (const std::vector<NoteData>& notes, const std::set<int>& selection);
    // Writes the kept notes back, without an undo step of its own.
    void restore (NoteStore& store) const;
    void clear() noexcept { kept.clear(); }

    bool empty() const noexcept { return kept.empty(); }
    const std::vector<NoteData>& notes() const noexcept { return kept; }

private:
    std::vector<NoteData> kept;
};
