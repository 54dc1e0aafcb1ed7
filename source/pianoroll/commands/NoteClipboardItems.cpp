/*
 * Clipboard items hold notes whose starts are relative to the earliest copied note. Cut removes
 * the notes in one transaction. Paste adds them offset by a beat and selects them.
 */
#include "pianoroll/commands/NoteClipboardItems.h"

#include <algorithm>

#include "engine/NoteStore.h"
#include "pianoroll/model/RollSelection.h"

std::vector<NoteData> copyNotesItem (const std::vector<NoteData>& notes, const std::set<int>& ids)
{
    // With no matching ids nothing is copied, so the 1e9 start is never applied.
    double earliest = 1e9;
    for (const auto& n : notes)
        if (ids.count (n.id) > 0)
            earliest = std::min (earliest, n.startBeat);
    std::vector<NoteData> copied;
    for (const auto& n : notes)
        if (ids.count (n.id) > 0)
        {
            copied.push_back (n);
            // For example, notes at beats 8 and 10 are stored at 0 and 2; pasting at beat 4 puts
            // them at 4 and 6.
            copied.back().startBeat -= earliest;
        }
    return copied;
}

std::vector<NoteData> cutNotesItem (NoteStore& store, const std::vector<NoteData>& notes, const std::set<int>& ids,
                                    RollSelection& selection)
{
    // Copied from the roll's copy before the removals, which run by id in their own scope.
    auto copied = copyNotesItem (notes, ids);
    {
        NoteStore::Transaction edit (store);
        for (const auto id : ids)
            edit.removeNote (id);
    }
    selection.selectedNotes.clear();
    selection.focusNoteId = -1;
    selection.selectedPoints.clear();
    return copied;
}

void pasteNotesItem (NoteStore& store, const std::vector<NoteData>& clipboard, double atBeat, RollSelection& selection)
{
    if (clipboard.empty())
        return;
    selection.selectedNotes.clear();
    selection.selectedPoints.clear();
    selection.focusNoteId = -1;
    NoteStore::Transaction edit (store);
    for (auto note : clipboard)
    {
        note.startBeat += atBeat;
        const auto id = edit.addNote (note);
        selection.selectedNotes.insert (id);
        if (selection.focusNoteId < 0)
            selection.focusNoteId = id;
    }
}
