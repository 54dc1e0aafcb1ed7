#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "engine/NoteStore.h"

class PianoRollEditor;

// A generator's live preview on the roll: while its dialog is open the
// source notes are out of the store and the dialog's current output sits in
// the store as ordinary notes, whose ids this keeps in the owner's list.
// Apply keeps them; Cancel takes them out and brings the sources back.
class RollGeneratorPreview
{
public:
    RollGeneratorPreview (PianoRollEditor& roll, std::vector<int>& previewIds);

    // One undo step, then every source out of the store.
    void takeOut (const std::vector<NoteData>& sources);
    // Replaces the preview notes by fresh copies of `notes` (new ids),
    // selects them and focuses the first.
    void show (const std::vector<NoteData>& notes);
    // Apply: selects the preview notes and lets go of them. False when there
    // are none, so that the caller cancels instead of dropping the sources.
    bool keep();
    // Cancel: takes the preview out and brings the sources back. When
    // nothing but this preview touched the store since the open, the open's
    // undo step is taken back, which restores the sketch exactly; otherwise
    // (another edit or generator in between) undoing would take back the
    // wrong step, so the sources are added again. Returns each source's id
    // to the id it has now.
    std::map<int, int> putBack (const std::vector<NoteData>& sources);

    // Hides the dialog, takes it off the roll and deletes it on a later
    // turn: the caller may be its own button's handler. A change notice it
    // still has queued must not reach the roll, so its preview is cut off.
    template <typename Dialog>
    void close (std::unique_ptr<Dialog>& dialog)
    {
        if (dialog == nullptr)
            return;
        dialog->onPreview = nullptr;
        dialog->setVisible (false);
        removeFromRoll (*dialog);
        std::shared_ptr<Dialog> last (dialog.release());
        juce::MessageManager::callAsync ([last] {});
        refresh();
    }

private:
    void removePreview (NoteStore::Transaction& edit);
    void markOwnEdit();
    void removeFromRoll (juce::Component& dialog);
    void refresh();

    PianoRollEditor& roll;
    std::vector<int>& previewIds;
    size_t undoStepsAfterOpen = 0;
    std::uint64_t versionAfterOwnEdit = 0;
};
