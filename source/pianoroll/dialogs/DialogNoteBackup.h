#pragma once

#include <set>
#include <vector>

#include "engine/NoteData.h"
#include "engine/NoteStore.h"

// The selected notes as a generator dialog found them when it opened, to
// put back before each preview and on Cancel, so every preview starts from
// the same notes and Cancel leaves no trace. Only what the timing dialogs
// change goes back (timing, pitch curve, lanes and the pitch LFOs laid on
// them): another dialog open beside this one, such as the chop, keeps what
// it previews on the same notes.
class DialogNoteBackup
{
public:
    // Keeps the notes of `notes` that are in `selection`, in their order.
    void take (const std::vector<NoteData>& notes, const std::set<int>& selection);
    // Writes the kept timing and curves back within the caller's edit; a
    // note no longer in the store stays gone.
    void restore (NoteStore::Transaction& edit) const;
    void clear() noexcept { kept.clear(); }

    bool empty() const noexcept { return kept.empty(); }
    const std::vector<NoteData>& notes() const noexcept { return kept; }

private:
    std::vector<NoteData> kept;
};
