/*
 * Manages a generator's live preview notes in the note store. takeOut removes the sources in one
 * undo step and records the undo count and the store version; show swaps the preview notes inside
 * that step; putBack compares the recorded values to decide between undoing that step and adding
 * the sources again. The preview ids live in a vector owned by the caller and passed by reference.
 */
#include "pianoroll/dialogs/RollGeneratorPreview.h"

#include "engine/NoteStore.h"
#include "pianoroll/PianoRollEditor.h"

RollGeneratorPreview::RollGeneratorPreview (PianoRollEditor& owner, std::vector<int>& ids)
    : roll (owner), previewIds (ids)
{
}

void RollGeneratorPreview::markOwnEdit()
{
    // Records the store version after each edit of its own; putBack reads any later change as
    // someone else's.
    versionAfterOwnEdit = roll.noteStore->getVersion();
}

void RollGeneratorPreview::refresh()
{
    roll.refreshFromStore();
    roll.repaint();
}

void RollGeneratorPreview::removeFromRoll (juce::Component& dialog)
{
    roll.removeChildComponent (&dialog);
}

void RollGeneratorPreview::takeOut (const std::vector<NoteData>& sources)
{
    auto& store = *roll.noteStore;
    {
        NoteStore::Transaction edit (store);
        for (const auto& note : sources)
            edit.removeNote (note.id);
    }
    // The undo count right after the open's step, compared in putBack.
    undoStepsAfterOpen = store.getUndoStepCount();
    markOwnEdit();
    refresh();
}

void RollGeneratorPreview::removePreview (NoteStore::Transaction& edit)
{
    // Ids the user deleted meanwhile are simply gone.
    for (const int id : previewIds)
        edit.removeNote (id);
    // Cleared, so a second call removes nothing.
    previewIds.clear();
}

void RollGeneratorPreview::show (const std::vector<NoteData>& notes)
{
    {
        // Within the step that took the sources out.
        NoteStore::Transaction edit (*roll.noteStore, NoteStore::UndoStep::none);
        removePreview (edit);
        for (const auto& note : notes)
            previewIds.push_back (edit.addNote (note));
    }
    markOwnEdit();
    auto& selection = roll.model.selection;
    // The whole preview becomes the selection, with focus on the first note added.
    selection.selectedNotes = std::set<int> (previewIds.begin(), previewIds.end());
    if (! previewIds.empty())
        selection.focusNoteId = previewIds.front();
    refresh();
}

bool RollGeneratorPreview::keep()
{
    if (previewIds.empty())
        return false;
    auto& selection = roll.model.selection;
    selection.selectedNotes = std::set<int> (previewIds.begin(), previewIds.end());
    selection.focusNoteId = previewIds.front();
    // Once the list is cleared, the notes are ordinary ones that a later putBack does not remove.
    previewIds.clear();
    return true;
}

std::map<int, int> RollGeneratorPreview::putBack (const std::vector<NoteData>& sources)
{
    auto& store = *roll.noteStore;
    // Counts as untouched only when the undo count is unchanged and the version still matches the
    // last edit of its own.
    const bool untouched = store.getUndoStepCount() == undoStepsAfterOpen
                           && store.getVersion() == versionAfterOwnEdit;
    std::map<int, int> ids;
    {
        NoteStore::Transaction edit (store, NoteStore::UndoStep::none);
        removePreview (edit);
        if (! untouched)
            for (const auto& note : sources)
                ids[note.id] = edit.findNote (note.id) != nullptr ? note.id : edit.addNote (note);
    }
    if (untouched)
    {
        // The step taken at the opening holds the sources as they were.
        store.undo();
        for (const auto& note : sources)
            ids[note.id] = note.id;
    }
    refresh();
    return ids;
}
