#include "gui/files/SketchFileActions.h"

#include "gui/files/FileChoosers.h"
#include "gui/files/ChosenFile.h"
#include "gui/files/SaveTarget.h"

#include <optional>

#include "engine/OutsideText.h"
#include "engine/StateBinary.h"
#include "files/MidiExport.h"
#include "platform/FileReplacement.h"
#include "platform/RegularFile.h"
#include "platform/UserFolders.h"

namespace
{
const char* const openSketchTitle = "Open Sketch";
const char* const saveSketchTitle = "Save Sketch";
const char* const exportMidiTitle = "Export MIDI";
const char* const sketchPattern = "*.nv";
// The longest state text with its magic, length and closing zero.
constexpr size_t maxSketchFileBytes = (size_t) maxStateTextBytes + 16;

constexpr int openFlags = openFileFlags;
constexpr int saveFlags = saveFileFlags;

// Sketches start in the Documents folder, or where the platform likes when
// there is none.
juce::File documentsFolder()
{
    const auto folder = getUserFolders().getDocumentsFolder();
    return folder.isDirectory() ? folder : juce::File();
}

// A refused sketch says what is wrong with it, so that a person can tell a
// file of another kind from one that was damaged.
juce::String reasonFor (StateRefusal refusal)
{
    switch (refusal)
    {
        case StateRefusal::notState: return "It is not a sketch file.";
        case StateRefusal::notOurs: return "It holds another program's document, not a sketch.";
        case StateRefusal::damagedNotes:
            return "Its notes are damaged, or more than a sketch holds (" + juce::String (maxSketchNotes)
                   + " notes, " + juce::String (maxCurvePoints) + " points to a curve).";
        case StateRefusal::damagedText: break;
    }
    return "It is damaged: its text is cut short or is not the markup a sketch is written in.";
}

// Why a picked name was not read at all.
juce::String unreadReasonFor (RegularFileRead opened, bool folder)
{
    switch (opened)
    {
        case RegularFileRead::notRegular:
            return folder ? "It is a folder, not a sketch file."
                          : "It is not a regular file but a pipe, a device or a socket, which is not read.";
        case RegularFileRead::tooLarge: return "It is larger than any sketch.";
        case RegularFileRead::missing: return "It is no longer there.";
        case RegularFileRead::read:
        case RegularFileRead::failed: break;
    }
    return "It could not be opened or read: another program may hold it, or it is not readable.";
}

juce::MessageBoxOptions warning (const juce::String& title, const juce::String& message, juce::Component* parent)
{
    return juce::MessageBoxOptions()
        .withIconType (juce::MessageBoxIconType::WarningIcon)
        .withTitle (title)
        .withMessage (message)
        .withAssociatedComponent (parent);
}
} // namespace

SketchFileActions::SketchFileActions (FileServices s, juce::Component& parentComponent)
    : services (std::move (s)), parent (&parentComponent), reads (parentComponent, "sketch reader")
{
}

SketchFileActions::~SketchFileActions() = default;

//==============================================================================
// Answers arrive later, on the message thread; by then the editor or these
// actions may be gone, so every callback checks both before it acts.
template <typename Action>
auto SketchFileActions::guarded (Action action)
{
    return [weak = juce::WeakReference<SketchFileActions> (this), owner = parent, action] (const auto& answer)
    {
        if (auto* self = weak.get(); self != nullptr && owner != nullptr)
            action (*self, answer);
    };
}

void SketchFileActions::showOpenSketchChooser()
{
    openChooser = makeFileChooser (openSketchTitle, documentsFolder(), sketchPattern);
    openChooser->launchAsync (openFlags, guarded ([] (SketchFileActions& self, const juce::FileChooser& fc) { self.openSketch (chosenFile (fc, self.parent)); }));
}

void SketchFileActions::showSaveSketchChooser()
{
    saveChooser = makeFileChooser (saveSketchTitle, documentsFolder(), sketchPattern);
    saveChooser->launchAsync (saveFlags,
                              guarded ([] (SketchFileActions& self, const juce::FileChooser& fc) { self.saveSketch (chosenFile (fc, self.parent, sketchExtension)); }));
}

void SketchFileActions::confirmNewWorkspace()
{
    const auto options = warning ("New Workspace",
                                  "Are you sure you want to start a new workspace?\n\n"
                                  "This will clear all notes, pitch curves, and automation.\n"
                                  "Undo (Ctrl+Z) brings them back.",
                                  parent.getComponent())
                             .withButton ("New Workspace")
                             .withButton ("Cancel");

    // Two buttons: the first answers 1, the second (and Escape) 0.
    juce::AlertWindow::showAsync (options, std::function<void (int)> (guarded ([] (SketchFileActions& self, int result) {
                                      self.clearWorkspace (result);
                                  })));
}

void SketchFileActions::showExportMidiChooser()
{
    saveChooser = makeExportMidiChooser ({});
    saveChooser->launchAsync (saveFlags, guarded ([] (SketchFileActions& self, const juce::FileChooser& fc) { self.exportMidiFile (chosenFile (fc, self.parent, midiExtension)); }));
}

//==============================================================================
// What the read of a picked sketch gave.
struct SketchFileActions::ReadSketch
{
    bool none = false; // no file at all: passed over in silence
    bool lent = false;
    bool folder = false;
    RegularFileRead opened = RegularFileRead::failed;
    std::optional<StateRefusal> why; // set once the bytes were read and refused
    std::optional<StateDocument> state;
};

void SketchFileActions::openSketch (const juce::File& chosen)
{
    if (chosen.getFullPathName().isEmpty())
        return;

    // Read whole and parsed off the message thread, before anything
    // changes, so that a file of another kind is reported and leaves
    // neither an undo step nor a changed sketch behind. Only a regular file
    // within the longest state is read: a pipe would block the reader, a
    // device would never end.
    reads.read<ReadSketch> (
        chosen,
        [chosen] (const OutsideReads::Stop&)
        {
            ReadSketch read;
            read.none = ! chosen.exists();
            if (read.none)
                return read;
            read.folder = chosen.isDirectory();
            juce::MemoryBlock data;
            const OpenedRegularFile opened (chosen, maxSketchFileBytes);
            read.lent = opened.wasLent();
            if (read.opened = opened.readAll (data); read.opened != RegularFileRead::read)
                return read;
            auto why = StateRefusal::notState;
            read.state = readStateBinary (data.getData(), (int) data.getSize(), &why);
            if (! read.state)
                read.why = why;
            return read;
        },
        [this, chosen] (ReadSketch read) { takeSketch (chosen, std::move (read)); });
}

void SketchFileActions::takeSketch (const juce::File& chosen, ReadSketch read)
{
    if (read.none)
        return;
    if (! read.state)
    {
        const auto path = chosen.getFullPathName();
        showFailure (openSketchTitle, "Failed to read file:\n" + textFromOutside (path.toRawUTF8(), path.getNumBytesAsUTF8())
                                          + (read.lent ? "\n" + lentFileReason() : juce::String())
                                          + (read.why    ? "\n\n" + reasonFor (*read.why)
                                             : read.lent ? juce::String()
                                                         : "\n\n" + unreadReasonFor (read.opened, read.folder)));
        return;
    }

    services.noteStore.pushUndo();
    services.applyState (std::move (*read.state));

    if (parent != nullptr)
        parent->repaint();
}

void SketchFileActions::saveSketch (const juce::File& chosen)
{
    saveToChosenName (chosen, { saveSketchTitle, sketchExtension, parent },
                      guarded ([] (SketchFileActions& self, const juce::File& file) { self.writeSketch (file); }));
}

void SketchFileActions::clearWorkspace (int result)
{
    if (result != 1)
        return;

    NoteStore::Transaction edit (services.noteStore);
    edit.clear();

    if (parent != nullptr)
        parent->repaint();
}

void SketchFileActions::exportMidiFile (const juce::File& chosen)
{
    // An empty sketch has nothing to save and leaves the target alone: it
    // asks nothing either.
    if (chosen.getFullPathName().isEmpty() || services.noteStore.shareNotes().empty())
        return;

    saveToChosenName (chosen, { exportMidiTitle, midiExtension, parent },
                      guarded ([] (SketchFileActions& self, const juce::File& target)
                               {
                                   const auto exported = exportMidiToTempFile (self.services.noteStore.copyNotes(),
                                                                               self.services.output.midiOutputMode.load(),
                                                                               self.services.output.monoBendRange.load());
                                   // The copy replaces the target in one step, so a failure keeps the old file.
                                   juce::String why;
                                   if (exported.getFullPathName().isNotEmpty() && ! saveExportCopy (exported, target, &why))
                                       self.showFailure (exportMidiTitle, "Failed to save MIDI file to:\n" + target.getFullPathName()
                                                                             + "\n\n" + why);
                               }));
}

//==============================================================================
void SketchFileActions::writeSketch (const juce::File& file)
{
    juce::MemoryBlock state;
    services.saveState (state);

    // Written beside the target and moved over it: a failed write leaves an
    // existing sketch as it was.
    juce::String why;
    if (! replaceFileContents (file, static_cast<const char*> (state.getData()), state.getSize(), &why))
        showFailure (saveSketchTitle, "Failed to save sketch to:\n" + file.getFullPathName() + "\n\n" + why);
}

void SketchFileActions::showFailure (const juce::String& title, const juce::String& message)
{
    juce::AlertWindow::showAsync (warning (title, message, parent.getComponent()).withButton (TRANS ("OK")),
                                  nullptr);
}
