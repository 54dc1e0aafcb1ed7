/*
 * Forwards the chord and Perform gestures' requests to the piano roll editor that owns this
 * object. Panel layout, playback state and the timeline end are read from the editor. Saving,
 * toasts, the preview note and the timer are started there. The name prompt and the delete menu
 * run asynchronously, and their callbacks reach the editor through whileAlive.
 */
#include "pianoroll/input/EditorChordServices.h"

#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/model/TimelineEnd.h"
#include "pianoroll/RollProcessor.h"
#include "settings/CustomChordFile.h"

const ChordPanelControls& EditorChordServices::getChordPanel() const
{
    // Returns the chord panel as last painted, so hit tests see the same rectangles the user sees.
    return roll.paintedControls.chordPanel;
}

bool EditorChordServices::saveCustomChords()
{
    // Passes on the editor's result, so the caller can tell whether the chord file was written.
    return roll.saveCustomChords();
}

void EditorChordServices::reportChordListFull()
{
    roll.showToast ("Custom chords full", "Delete a custom chord to add another");
}

void EditorChordServices::promptChordName()
{
    // A modal prompt whose text field starts with the name already held in the chord dialog.
    auto* prompt = new juce::AlertWindow ("Chord Name", "Enter a name for your custom chord:",
                                          juce::MessageBoxIconType::NoIcon);
    prompt->addTextEditor ("name", roll.model.chords.dialog.name, "Name");
    prompt->addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey));
    prompt->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    // The window deletes itself when it closes; the roll may be gone by then.
    prompt->enterModalState (true, juce::ModalCallbackFunction::create (roll.whileAlive (
        [prompt] (PianoRollEditor& r, int result)
        {
            // Only OK, which returns 1, stores the name, cut to CustomChordFile::maxNameLength
            // characters; Cancel or Escape keeps the old name, and either way the roll repaints.
            if (result == 1)
                r.model.chords.dialog.name = prompt->getTextEditorContents ("name")
                                                 .substring (0, CustomChordFile::maxNameLength);
            r.repaint();
        })), true);
}

void EditorChordServices::showCustomChordMenu()
{
    const auto& chords = roll.model.chords;
    // The chord index is used unchecked as a position in customChords, so it must name an existing
    // custom chord when the menu opens.
    const auto& name = chords.customChords[(size_t) chords.settings.chordIndex].name;
    juce::PopupMenu menu;
    menu.addItem (1, "Delete \"" + name + "\"");
    menu.showMenuAsync (juce::PopupMenu::Options().withMousePosition(), roll.whileAlive (
        [] (PianoRollEditor& r, int result)
        {
            // Any other result, including dismissing the menu, leaves the chords untouched.
            if (result != 1)
                return;
            // The chord current now, which the menu named when it opened.
            r.model.chords.deleteCustomChord (r.model.chords.settings.chordIndex);
            // The deletion is written to the chord file at once; the save result is not checked
            // here.
            r.saveCustomChords();
            r.repaint();
        }));
}

bool EditorChordServices::isPlaying() const
{
    return roll.isPlaying;
}

double EditorChordServices::getPlayheadBeat() const
{
    return roll.playheadBeat;
}

double EditorChordServices::getTimelineEndBeat()
{
    const auto live = roll.readLiveState();
    // The end depends on live recording as well as on playback and notes, so it is read fresh from
    // the editor's live state on each call.
    return ::getTimelineEndBeat (roll.model.playback, roll.notes, live.recordingPlays, live.recordEndBeat);
}

void EditorChordServices::startPerformPreview (int noteNumber)
{
    // Without a bound processor nothing sounds and previewNote is left unchanged.
    if (roll.processor == nullptr)
        return;
    // Sends a note-on on MIDI channel 16 with fixed velocity 100, after clamping the pitch to
    // 0..127; previewNote keeps the number as passed.
    roll.processor->pushPreviewMidi (juce::MidiMessage::noteOn (16, juce::jlimit (0, 127, noteNumber), (juce::uint8) 100));
    roll.model.overlays.previewNote = noteNumber;
}

void EditorChordServices::startRollTimer()
{
    roll.startTimer (PianoRollEditor::timerIntervalMs);
}
