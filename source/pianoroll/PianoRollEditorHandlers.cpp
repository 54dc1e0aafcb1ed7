#include "pianoroll/PianoRollEditor.h"

#include "pianoroll/menus/RightClickMenus.h"

// Pointer, key, focus and file-drop handlers. Presses, drags and releases go
// through the press regions of input/; until the roll's tools and panels add
// theirs, nothing takes them. Keys pass on to the editor and no drop is
// accepted.

namespace
{
RollPointer toRollPointer (const juce::MouseEvent& e)
{
    RollPointer pointer;
    pointer.position = e.getPosition().toFloat();
    pointer.leftButton = e.mods.isLeftButtonDown();
    pointer.rightButton = e.mods.isRightButtonDown();
    pointer.middleButton = e.mods.isMiddleButtonDown();
    pointer.shift = e.mods.isShiftDown();
    pointer.ctrl = e.mods.isCtrlDown();
    pointer.alt = e.mods.isAltDown();
    pointer.clickCount = e.getNumberOfClicks();
    return pointer;
}
} // namespace

void PianoRollEditor::mouseMove (const juce::MouseEvent&) {}

void PianoRollEditor::mouseDown (const juce::MouseEvent& e)
{
    auto context = makeEditContext();
    if (gestures.press (context, toRollPointer (e)) == RollPress::takenAndRepaint)
        repaint();
    openMenusRequestedByPress (*this);
}

void PianoRollEditor::mouseDrag (const juce::MouseEvent& e)
{
    auto context = makeEditContext();
    if (gestures.drag (context, toRollPointer (e)))
        repaint();
}

void PianoRollEditor::mouseUp (const juce::MouseEvent& e)
{
    auto context = makeEditContext();
    if (gestures.release (context, toRollPointer (e)))
        repaint();
    openMenusRequestedByRelease (*this);
}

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
