// The roll's notices, stepped by the editor's timer.

#include "pianoroll/PianoRollEditor.h"

void PianoRollEditor::showToast (const juce::String& title, const juce::String& subtitle)
{
    // The toast's state lives in the model; the paint code reads it from there.
    model.toast.show (title, subtitle);
    repaint();
}

void PianoRollEditor::stepToast()
{
    // Repaints only when the step returns true.
    if (model.toast.step())
        repaint();
}

void PianoRollEditor::showPolyphonyToast()
{
    // The title and subtitle are fixed; only the model's toast holds them once shown.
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
