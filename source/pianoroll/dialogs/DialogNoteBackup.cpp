/*
 * Snapshots the selected notes, and later writes their timing and curve lanes back onto the
 * store's current copies within the caller's transaction. Fields outside that set, such as a chop,
 * keep whatever the store now holds.
 */
#include "pianoroll/dialogs/DialogNoteBackup.h"

#include "engine/NoteStore.h"

void DialogNoteBackup::take (const std::vector<NoteData>& notes, const std::set<int>& selection)
{
    kept.clear();
    for (const auto& note : notes)
        if (selection.count (note.id) > 0)
            kept.push_back (note);
}

void DialogNoteBackup::restore (NoteStore::Transaction& edit) const
{
    for (const auto& note : kept)
    {
        const auto* now = edit.findNote (note.id);
        // A kept note that was deleted meanwhile is not recreated.
        if (now == nullptr)
            continue;
        // Starting from the current note keeps every field not listed below at its live value.
        auto restored = *now;
        restored.startBeat = note.startBeat;
        restored.lengthBeats = note.lengthBeats;
        restored.pitchPoints = note.pitchPoints;
        restored.pressurePoints = note.pressurePoints;
        restored.slidePoints = note.slidePoints;
        restored.panPoints = note.panPoints;
        restored.pitchLfos = note.pitchLfos;
        edit.replaceNote (restored);
    }
}
