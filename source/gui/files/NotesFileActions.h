#pragma once

#include <memory>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "engine/NoteData.h"

#include "files/NotesFileReader.h"
#include "gui/files/FileServices.h"
#include "gui/files/PickedFileReader.h"

// The editor's note-file actions: Import (replace the sketch's notes) and
// Merge (add to them) from a Standard MIDI File or a ".mpe" file, and the
// ".mpe" export of the whole sketch.
//
// As with the sketch files, each action has a launching half and a
// completion callable directly with a file (Import and Merge read it off the
// message thread and act once it is read). Import and Merge are one undo
// step each; a file that yields no notes is reported in a box titled
// "Import" or "Merge" naming the file, and changes nothing. Message thread
// only.
class NotesFileActions
{
public:
    NotesFileActions (FileServices services, juce::Component& parent);
    ~NotesFileActions();

    NotesFileActions (const NotesFileActions&) = delete;
    NotesFileActions& operator= (const NotesFileActions&) = delete;

    //==== Launching ===========================================================
    void showImportChooser();
    void showMergeChooser();
    void showExportMpeChooser();

    //==== Completions ==========================================================
    // Nothing for an empty path, a folder or a missing file.
    void importNotesFile (const juce::File& chosen);
    void mergeNotesFile (const juce::File& chosen);
    // A file dropped on the roll: imported, with the velocities a MIDI
    // file's note-ons carry rather than the default.
    void importDroppedFile (const juce::File& dropped);
    // Gives the name the ".mpe" extension and asks as every save does
    // (`saveToChosenName`); a failed write is reported and leaves an
    // existing file as it was.
    void exportMpeFile (const juce::File& chosen);

    std::unique_ptr<juce::FileChooser> openChooser;
    std::unique_ptr<juce::FileChooser> saveChooser;

    static constexpr const char* importTitle = "Import";
    static constexpr const char* mergeTitle = "Merge";
    static constexpr const char* exportMpeTitle = "Export MPE File";

private:
    struct PickedNotes;
    // Reads the file off the message thread, then takes its notes.
    void takeNotesFrom (const juce::File& chosen, bool replace, NotesFileReader::Velocities velocities);
    void takeNotes (const juce::File& chosen, bool replace, NotesFileResult read);
    // True when the sketch after taking in `notes` saves into a state the
    // state reader takes back. Fills the notes' empty lanes, as the store would.
    bool fitsSavedState (std::vector<NoteData>& notes, bool replace);
    void showBox (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message);
    template <typename Action>
    auto guarded (Action action, const char* extensionAdded = "");

    FileServices services;
    juce::Component::SafePointer<juce::Component> parent;
    PickedFileReader reads;

    JUCE_DECLARE_WEAK_REFERENCEABLE (NotesFileActions)
};
