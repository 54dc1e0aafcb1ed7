/*
 * Shows the roll's toasts and steps them, supplies the chord preview settings, and sets the mouse
 * cursor that matches the current tool. Each toast variant passes a fixed title and subtitle to
 * showToast, which stores them in the model's toast and repaints.
 */
#include "pianoroll/PianoRollEditor.h"

#include "engine/NoteStore.h"

// Toasts, the steps the editor's timer runs on the roll, and what the keys
// need of the roll's bindings.

void PianoRollEditor::showToast (const juce::String& title, const juce::String& subtitle)
{
    model.toast.show (title, subtitle);
    // Repaints the whole roll, since the toast is painted as part of it.
    repaint();
}

void PianoRollEditor::showPolyphonyToast()
{
    showToast ("Max polyphony reached (15 voices)",
               "Some notes may be cut off -- reduce overlapping notes at the playhead");
}

void PianoRollEditor::showOutputDisabledToast()
{
    showToast ("Output is disabled", "Right-click the loop bar to re-enable output");
}

void PianoRollEditor::showPauseHostToast()
{
    showToast ("Pause the DAW to use plugin playback", "Drag the playhead to set a start location");
}

void PianoRollEditor::stepToast()
{
    // Repaints only when the step returns true; a false step leaves the roll as painted.
    if (model.toast.step())
        repaint();
}

ChordPreviewSettings PianoRollEditor::getChordPreviewSettings() const
{
    // With no provider assigned, the settings are default-constructed rather than an empty call.
    return chordPreviewSettings ? chordPreviewSettings() : ChordPreviewSettings {};
}

void PianoRollEditor::applyToolCursor()
{
    // Camera gets the system crosshair; Pencil and any tool not listed get the pencil image.
    switch (model.tools.currentTool)
    {
        case pointTool:   setMouseCursor (images.pointCursor); break;
        case selectTool:  setMouseCursor (images.selectCursor); break;
        case cutTool:     setMouseCursor (images.cutCursor); break;
        case brushTool:   setMouseCursor (images.brushCursor); break;
        case performTool: setMouseCursor (images.performCursor); break;
        case stampTool:   setMouseCursor (images.stampCursor); break;
        case cameraTool:  setMouseCursor (juce::MouseCursor::CrosshairCursor); break;
        default:          setMouseCursor (images.pencilCursor); break;
    }
}
