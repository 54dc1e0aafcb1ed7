#include "pianoroll/PianoRollEditor.h"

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

void PianoRollEditor::mouseMove (const juce::MouseEvent& e)
{
    // The Stamp tool's ghost follows the pointer; the Perform tool's pitch
    // readout is drawn at it.
    if (model.tools.currentTool == stampTool)
        model.chords.mousePosition = e.getPosition().toFloat();
    if (model.tools.currentTool == stampTool || model.tools.currentTool == performTool)
        repaint();
}

void PianoRollEditor::mouseDown (const juce::MouseEvent& e)
{
    auto context = makeEditContext();
    if (gestures.press (context, toRollPointer (e)) == RollPress::takenAndRepaint)
        repaint();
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
}

void PianoRollEditor::mouseDoubleClick (const juce::MouseEvent&) {}
void PianoRollEditor::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // With the Stamp tool the wheel steps through chords, families (Ctrl)
    // and inversions (Shift); small deltas gather until they count.
    if (model.tools.currentTool == stampTool && ! e.mods.isAltDown() && std::abs (wheel.deltaY) > 0.001f)
    {
        model.chords.wheel (wheel.deltaY, e.mods.isCtrlDown(), e.mods.isShiftDown());
        repaint();
    }
}
void PianoRollEditor::mouseMagnify (const juce::MouseEvent&, float) {}

bool PianoRollEditor::keyPressed (const juce::KeyPress&) { return false; }
bool PianoRollEditor::keyStateChanged (bool) { return false; }
void PianoRollEditor::modifierKeysChanged (const juce::ModifierKeys&) {}
void PianoRollEditor::focusLost (FocusChangeType) {}

bool PianoRollEditor::isInterestedInFileDrag (const juce::StringArray&) { return false; }
void PianoRollEditor::fileDragEnter (const juce::StringArray&, int, int) {}
void PianoRollEditor::fileDragExit (const juce::StringArray&) {}
void PianoRollEditor::filesDropped (const juce::StringArray&, int, int) {}
