#pragma once

#include <functional>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/files/FileServices.h"
#include "gui/files/PickedFileReader.h"

// The editor's file actions on the whole sketch: open and save ".nv" sketch
// files, start a new workspace, and save the MIDI export under a chosen name.
// A sketch file is exactly the processor's saved state.
//
// Each action has two halves: one that launches the chooser or question, and
// the completion that acts on the answer, callable directly with a file or a
// result. Message thread only. Failures are reported in asynchronous message
// boxes naming the file; the sketch stays as it was.
class SketchFileActions
{
public:
    // `parent` is the editor: boxes are associated with it and it is repainted
    // after the sketch changed. An answer that arrives after the parent or
    // these actions are gone is dropped.
    SketchFileActions (FileServices services, juce::Component& parent);
    ~SketchFileActions();

    SketchFileActions (const SketchFileActions&) = delete;
    SketchFileActions& operator= (const SketchFileActions&) = delete;

    //==== Launching ===========================================================
    void showOpenSketchChooser();
    void showSaveSketchChooser();
    void confirmNewWorkspace();
    void showExportMidiChooser();

    //==== Completions ==========================================================
    // Nothing for an empty path, a folder or a missing file. The file is read
    // off the message thread and the sketch replaced once it is; a file that
    // is no saved state is reported and pushes no undo step.
    void openSketch (const juce::File& chosen);
    // Gives the name the ".nv" extension; when that makes it name another
    // file that exists, asks before replacing it (`saveToChosenName`).
    void saveSketch (const juce::File& chosen);
    // Result 1 empties the note list as one undoable step.
    void clearWorkspace (int result);
    // Gives the name the ".mid" extension, asks as a save of a sketch does,
    // and copies a fresh export there.
    void exportMidiFile (const juce::File& chosen);

    // The choosers of the last launched dialogs; replacing one ends its dialog.
    std::unique_ptr<juce::FileChooser> openChooser;
    std::unique_ptr<juce::FileChooser> saveChooser;

    static constexpr const char* sketchExtension = ".nv";
    static constexpr const char* midiExtension = ".mid";

private:
    struct ReadSketch;
    void takeSketch (const juce::File& chosen, ReadSketch read);
    void writeSketch (const juce::File& file);
    void showFailure (const juce::String& title, const juce::String& message);
    template <typename Action>
    auto guarded (Action action);

    FileServices services;
    juce::Component::SafePointer<juce::Component> parent;
    PickedFileReader reads;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SketchFileActions)
};
