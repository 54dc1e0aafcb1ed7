/*
 * Implements the note-file commands. Import and merge launch a chooser whose answer passes through
 * guarded and chosenFile to takeNotesFrom. That method reads the file on a worker through the
 * PickedFileReader, and the result reaches takeNotes on the message thread. takeNotes either
 * reports a problem in a box or applies the notes to the NoteStore in one transaction, after
 * checking both the note count and the saved-state size so that the sketch can still be saved and
 * opened again. Export goes through saveToChosenName and writes a copy of the store together with
 * the view's loop settings.
 */
#include "gui/files/NotesFileActions.h"

#include "engine/NoteEdits.h"
#include "engine/NoteXml.h"
#include "engine/StateBinary.h"
#include "files/MpeNotesFile.h"
#include "files/NotesFileReader.h"
#include "platform/RegularFile.h"
#include "gui/files/PickedFileReader.h"
#include "gui/files/FileChoosers.h"
#include "gui/files/ChosenFile.h"
#include "gui/files/SaveTarget.h"

namespace
{
constexpr int openFlags = openFileFlags;
constexpr int saveFlags = saveFileFlags;
const char* const mpeExtension = ".mpe";

// A lent read gets lentFileReason whatever `why` says; read and failed share the generic reason
// below.
juce::String unreadableMessage (const juce::File& file, RegularFileRead why, bool lent = false)
{
    const auto reason = [why, lent]() -> juce::String
    {
        if (lent)
            return lentFileReason();
        switch (why)
        {
            case RegularFileRead::missing: return "It is no longer there.";
            case RegularFileRead::notRegular: return "It is not a regular file.";
            case RegularFileRead::tooLarge: return "It is too large.";
            case RegularFileRead::read:
            case RegularFileRead::failed: break;
        }
        return "It could not be opened or read: another program may hold it, or it is not readable.";
    }();
    return "Could not read file: " + shownFileName (file) + "\n" + reason;
}
} // namespace

// What the read of a picked notes file gave; `none` for no file at all (an
// empty path, a folder, nothing there), which is passed over in silence.
struct NotesFileActions::PickedNotes
{
    // none marks that nothing readable was at the path, so the result is passed over without a
    // box; read is filled only when none is false.
    bool none = false;
    NotesFileResult read;
};

NotesFileActions::NotesFileActions (FileServices s, juce::Component& parentComponent)
    : services (std::move (s)), parent (&parentComponent), reads (parentComponent, "notes reader")
{
}

NotesFileActions::~NotesFileActions() = default;

// Answers arrive later; by then the editor or these actions may be gone.
// A save names the extension it adds to the answer.
template <typename Action>
auto NotesFileActions::guarded (Action action, const char* extensionAdded)
{
    // owner is a copy of the parent SafePointer, so an answer arriving after the parent component
    // is deleted is dropped even while these actions still exist.
    return [weak = juce::WeakReference<NotesFileActions> (this), owner = parent, action, extensionAdded] (const juce::FileChooser& fc)
    {
        // Open choosers pass the default empty extensionAdded, so only the export judges the
        // answer by a name with an extension added.
        if (auto* self = weak.get(); self != nullptr && owner != nullptr)
            action (*self, chosenFile (fc, self->parent, extensionAdded));
    };
}

void NotesFileActions::showImportChooser()
{
    openChooser = makeImportMidiChooser ({});
    // The chooser is held in openChooser until it answers; a new import or merge replaces the one
    // held there.
    openChooser->launchAsync (openFlags, guarded ([] (NotesFileActions& self, const juce::File& f) { self.importNotesFile (f); }));
}

void NotesFileActions::showMergeChooser()
{
    openChooser = makeMergeMidiChooser ({});
    openChooser->launchAsync (openFlags, guarded ([] (NotesFileActions& self, const juce::File& f) { self.mergeNotesFile (f); }));
}

void NotesFileActions::showExportMpeChooser()
{
    saveChooser = makeExportMpeChooser ({});
    // mpeExtension lets chosenFile judge a name clash on the file the save will actually write.
    saveChooser->launchAsync (saveFlags, guarded ([] (NotesFileActions& self, const juce::File& f) { self.exportMpeFile (f); }, mpeExtension));
}

void NotesFileActions::importNotesFile (const juce::File& chosen)
{
    takeNotesFrom (chosen, true, NotesFileReader::Velocities::byDefault);
}

void NotesFileActions::mergeNotesFile (const juce::File& chosen)
{
    takeNotesFrom (chosen, false, NotesFileReader::Velocities::byDefault);
}

void NotesFileActions::importDroppedFile (const juce::File& dropped)
{
    // A dropped file differs from a chosen one only in the velocity rule; like Import, it replaces
    // the sketch.
    takeNotesFrom (dropped, true, NotesFileReader::Velocities::fromNoteOns);
}

void NotesFileActions::takeNotesFrom (const juce::File& chosen, bool replace, NotesFileReader::Velocities velocities)
{
    // An empty path is dropped here, before any read starts or any notice is armed.
    if (chosen.getFullPathName().isEmpty())
        return;
    // Even a look at a file on a share that stopped answering can hold its
    // reader: everything that touches the file runs off the message thread.
    reads.read<PickedNotes> (
        chosen,
        [chosen, velocities] (const OutsideReads::Stop&)
        {
            PickedNotes picked;
            // existsAsFile is false for a missing path and for a folder, so both set none and are
            // ignored without a message.
            picked.none = ! chosen.existsAsFile();
            // A pipe or a device would block or never end: it is not opened.
            if (! picked.none)
                picked.read = isRegularFile (chosen) ? NotesFileReader::readNotesFile (chosen, velocities)
                                                     : NotesFileResult::refused (RegularFileRead::notRegular);
            return picked;
        },
        [this, chosen, replace] (PickedNotes picked)
        {
            // Runs on the message thread only if no later pick or cancel replaced this read.
            if (! picked.none)
                takeNotes (chosen, replace, std::move (picked.read));
        });
}

void NotesFileActions::takeNotes (const juce::File& chosen, bool replace, NotesFileResult read)
{
    const auto title = replace ? importTitle : mergeTitle;
    // The checks run in order (too large, unreadable, no notes, note count, state size); the first
    // that fails shows its box and leaves the store untouched.
    if (read.status == NotesFileResult::Status::tooLarge)
    {
        showBox (juce::MessageBoxIconType::WarningIcon, title,
                 "File too large to " + juce::String (replace ? "import" : "merge") + ": " + shownFileName (chosen));
        return;
    }
    // A file that could not be read may well hold notes: saying it has none
    // would send the person looking for a fault in the file.
    if (read.status == NotesFileResult::Status::unreadable)
    {
        showBox (juce::MessageBoxIconType::WarningIcon, title, unreadableMessage (chosen, read.why, read.lent));
        return;
    }
    auto& notes = read.notes;
    if (notes.empty())
    {
        showBox (juce::MessageBoxIconType::InfoIcon, title, "No notes found in: " + shownFileName (chosen));
        return;
    }

    // A merge must not take the sketch past what a saved sketch may hold:
    // it could not be opened again.
    const auto kept = replace ? 0 : services.noteStore.shareNotes().size();
    // kept is 0 for an import because the old notes are cleared. For example, merging 300 notes
    // into 200 kept gives 500, which is refused if maxSketchNotes is lower.
    if (kept + notes.size() > (size_t) maxSketchNotes)
    {
        showBox (juce::MessageBoxIconType::WarningIcon, title,
                 "Too many notes to merge from: " + shownFileName (chosen));
        return;
    }

    // This check also fills empty lanes in `notes`, so the notes added below are already in the
    // form the store keeps.
    if (! fitsSavedState (notes, replace))
    {
        showBox (juce::MessageBoxIconType::WarningIcon, title,
                 "Too much to " + juce::String (replace ? "import" : "merge") + " from: " + shownFileName (chosen)
                     + "\nThe sketch could not be saved and opened again.");
        return;
    }

    {
        // Clear and adds go through one transaction in this scope, making a single undo step that
        // ends at the closing brace, before the repaint.
        NoteStore::Transaction edit (services.noteStore);
        if (replace)
            edit.clear();
        // Notes are moved out of `read`, which is not used afterwards.
        for (auto& note : notes)
            edit.addNote (std::move (note));
    }

    if (parent != nullptr)
        parent->repaint();
}

bool NotesFileActions::fitsSavedState (std::vector<NoteData>& notes, bool replace)
{
    // Counted as the store will hold them: with their empty lanes filled.
    for (auto& note : notes)
        giveEmptyLanesDefaults (note);

    // The size is measured as note text; for a merge, the kept notes are added, measured through
    // pointers taken from the store's shared list.
    std::size_t bytes = notesTextBytes (notes);
    if (! replace)
    {
        const auto kept = services.noteStore.shareNotes();
        std::vector<const NoteData*> refs;
        refs.reserve (kept.size());
        for (const auto& note : kept)
            refs.push_back (note.get());
        bytes += notesTextBytes (refs);
    }
    // A total exactly at the limit still fits.
    return bytes <= maxStateNotesBytes;
}

void NotesFileActions::exportMpeFile (const juce::File& chosen)
{
    saveToChosenName (chosen, { exportMpeTitle, mpeExtension, parent },
                      [weak = juce::WeakReference<NotesFileActions> (this)] (const juce::File& target)
                      {
                          auto* self = weak.get();
                          // Checked again at write time, because saveToChosenName may first ask
                          // about replacing a file and answer later.
                          if (self == nullptr || self->parent == nullptr)
                              return;
                          const auto& own = self->services;
                          MpeNotesFile::LoopValues loop;
                          loop.loopEndBeat = own.viewState.loopEndBeat;
                          loop.loopEndManual = own.viewState.loopEndManual;
                          // Loop end and its manual flag come from the view state and the loop
                          // count from the transport, each read when the file is written.
                          loop.loopCount = own.transport.loopCount.load();

                          juce::String why;
                          // writeFile gets a copy of the store's notes; on failure the reason it
                          // put in `why` is shown with the full path.
                          if (! MpeNotesFile::writeFile (target, own.noteStore.copyNotes(), loop, &why))
                              self->showBox (juce::MessageBoxIconType::WarningIcon, exportMpeTitle,
                                             "Failed to write file:\n" + target.getFullPathName() + "\n\n" + why);
                      });
}

void NotesFileActions::showBox (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message)
{
    const auto options = juce::MessageBoxOptions()
                             .withIconType (icon)
                             .withTitle (title)
                             .withMessage (message)
                             .withAssociatedComponent (parent.getComponent())
                             .withButton (TRANS ("OK"));
    // No callback is given: the box only informs.
    juce::AlertWindow::showAsync (options, nullptr);
}
