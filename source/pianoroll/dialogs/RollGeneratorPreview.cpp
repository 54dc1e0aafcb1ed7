#include "pianoroll/dialogs/RollGeneratorPreview.h"

#include "engine/NoteStore.h"
#include "pianoroll/PianoRollEditor.h"

RollGeneratorPreview::RollGeneratorPreview (PianoRollEditor& owner, std::vector<int>& ids)
    : roll (owner), previewIds (ids)
{
}

void RollGeneratorPreview::markOwnEdit()
{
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
    store.pushUndo();
    undoStepsAfterOpen = store.getUndoStepCount();
    for (const auto& note : sources)
        store.removeNote (note.id);
    markOwnEdit();
    refresh();
}

void RollGeneratorPreview::removePreview()
{
    // Ids the user deleted meanwhile are simply gone.
    for (const int id : previewIds)
        roll.noteStore->removeNote (id);
    previewIds.clear();
}

void RollGeneratorPreview::show (const std::vector<NoteData>& notes)
{
    removePreview();
    for (const auto& note : notes)
        previewIds.push_back (roll.noteStore->addNote (note));
    markOwnEdit();
    auto& selection = roll.model.selection;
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
    previewIds.clear();
    return true;
}

std::map<int, int> RollGeneratorPreview::putBack (const std::vector<NoteData>& sources)
{
    auto& store = *roll.noteStore;
    const bool untouched = store.getUndoStepCount() == undoStepsAfterOpen
                           && store.getVersion() == versionAfterOwnEdit;
    removePreview();
    std::map<int, int> ids;
    if (untouched)
    {
        store.undo();
        for (const auto& note : sources)
            ids[note.id] = note.id;
    }
    else
        for (const auto& note : sources)
            ids[note.id] = store.findNote (note.id) != nullptr ? note.id : store.addNote (note);
    refresh();
    return ids;
}
