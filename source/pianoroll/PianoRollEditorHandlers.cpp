#include "pianoroll/PianoRollEditor.h"

// Pointer, key, focus and file-drop handlers. Until the roll's tools exist
// they take nothing: keys pass on to the editor and no drop is accepted.

void PianoRollEditor::mouseMove (const juce::MouseEvent&) {}
void PianoRollEditor::mouseDown (const juce::MouseEvent&) {}
void PianoRollEditor::mouseDrag (const juce::MouseEvent&) {}
void PianoRollEditor::mouseUp (const juce::MouseEvent&) {}
void PianoRollEditor::mouseDoubleClick (const juce::MouseEvent&) {}
void PianoRollEditor::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) {}
void PianoRollEditor::mouseMagnify (const juce::MouseEvent&, float) {}

bool PianoRollEditor::keyPressed (const juce::KeyPress&) { return false; }
bool PianoRollEditor::keyStateChanged (bool) { return false; }
void PianoRollEditor::modifierKeysChanged (const juce::ModifierKeys&) {}
void PianoRollEditor::focusLost (FocusChangeType) {}

bool PianoRollEditor::isInterestedInFileDrag (const juce::StringArray&) { return false; }
void PianoRollEditor::fileDragEnter (const juce::StringArray&, int, int) {}
void PianoRollEditor::fileDragExit (const juce::StringArray&) {}
void PianoRollEditor::filesDropped (const juce::StringArray&, int, int) {}
