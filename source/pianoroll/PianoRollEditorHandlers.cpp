#include "pianoroll/PianoRollEditor.h"
#include "editor/KeyStrokes.h"
#include "pianoroll/input/RollKeyHandler.h"
#include "pianoroll/input/ComputerKeyboardKeys.h"
#include "settings/KeyBindings.h"

#include "pianoroll/input/RollPreview.h"
#include "pianoroll/input/RollDoubleClick.h"
#include "pianoroll/input/RollHover.h"
#include "pianoroll/input/StampHoverRevoice.h"
#include "pianoroll/input/RollWheel.h"
#include "pianoroll/model/DesignPanelLayout.h"
#include "pianoroll/model/PreferencesLayout.h"
#include "editor/ThemeManager.h"
#include "settings/AppSettings.h"
#include "generators/ChordShapes.h"

#include "pianoroll/menus/RightClickMenus.h"

// Pointer, key, focus and file-drop handlers. Presses, drags and releases go
// through the press regions of input/; every release also silences the
// channel-16 preview. Keys go through the roll's key handler, which passes
// what it does not take on to the editor. No drop is accepted.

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

namespace
{
void showHoverCursor (PianoRollEditor& roll, RollHoverResult::Cursor cursor)
{
    using Cursor = RollHoverResult::Cursor;
    switch (cursor)
    {
        case Cursor::pointingHand: roll.setMouseCursor (juce::MouseCursor::PointingHandCursor); break;
        case Cursor::normal: roll.setMouseCursor (juce::MouseCursor::NormalCursor); break;
        case Cursor::move: roll.setMouseCursor (roll.images.moveCursor); break;
        case Cursor::resize: roll.setMouseCursor (roll.images.resizeCursor); break;
        case Cursor::crosshair: roll.setMouseCursor (juce::MouseCursor::CrosshairCursor); break;
        case Cursor::upDown: roll.setMouseCursor (juce::MouseCursor::UpDownResizeCursor); break;
        case Cursor::draggingHand: roll.setMouseCursor (juce::MouseCursor::DraggingHandCursor); break;
        case Cursor::tool: roll.applyToolCursor(); break;
    }
}

// The armed gesture's cursor, while it lasts; true when it set one.
bool showDragCursor (PianoRollEditor& roll, RollDragCursor cursor)
{
    switch (cursor)
    {
        case RollDragCursor::drag: roll.setMouseCursor (roll.images.dragCursor); return true;
        case RollDragCursor::erase: roll.setMouseCursor (roll.images.eraseCursor); return true;
        case RollDragCursor::move: roll.setMouseCursor (roll.images.moveCursor); return true;
        case RollDragCursor::draggingHand: roll.setMouseCursor (juce::MouseCursor::DraggingHandCursor); return true;
        case RollDragCursor::none: break;
    }
    return false;
}

// What the painters show of the hover; true when that changed.
bool takeHoverMarks (RollToolOverlays& overlays, const RollHoverResult& result)
{
    const bool changed = overlays.hoverEndMarkerNoteId != result.endMarkerNoteId
                         || overlays.endArrowHovered != result.endArrowHovered || overlays.snapGuide != result.snapGuide;
    overlays.hoverEndMarkerNoteId = result.endMarkerNoteId;
    overlays.endArrowHovered = result.endArrowHovered;
    overlays.snapGuide = result.snapGuide;
    return changed;
}
} // namespace

void PianoRollEditor::mouseMove (const juce::MouseEvent& e)
{
    ToolButtonHintState hintState;
    hintState.rightClickMode = getAppSettings().getRightClickMode();
    hintState.chordFamily = chordFamilyName (model.chords.settings.familyIndex);
    hintState.chordName = model.chords.currentShape().name;
    const RollHover hover (paintedControls, getKeyBindings(), hintState);
    const auto context = makeEditContext();
    const auto result = hover.at (context, toRollPointer (e));

    // The editor's tick shows the texts; nothing of the roll's own face changes.
    auto& status = model.status;
    status.hoverStatusText = result.hint;
    status.statusMessage = result.status;
    status.toolSwitchText = {};
    if (getTooltip() != result.tooltip)
        setTooltip (result.tooltip);
    showHoverCursor (*this, result.cursor);
    const bool marksChanged = takeHoverMarks (model.overlays, result);

    // The Stamp tool's ghost follows the pointer; the Perform tool's pitch
    // readout is drawn at it.
    if (model.tools.currentTool == stampTool && ! result.panelOwnsPointer)
    {
        model.chords.mousePosition = e.getPosition().toFloat();
        revoiceChordPreviewAtPointer (*this, yToPitch ((float) e.y));
    }
    if (marksChanged || model.tools.currentTool == stampTool || model.tools.currentTool == performTool)
        repaint();
    // Preferences' "Customize Shortcuts" lights up under the pointer.
    if (model.panels.preferencesOpen)
        repaint (PreferencesLayout (getWidth(), getHeight()).shortcutsButton().getSmallestIntegerContainer().expanded (2));
}

void PianoRollEditor::mouseDown (const juce::MouseEvent& e)
{
    // Keys act on the roll after any press on it.
    if (! hasKeyboardFocus (false))
        grabKeyboardFocus();
    auto context = makeEditContext();
    const auto toolBefore = model.tools.currentTool;
    if (gestures.press (context, toRollPointer (e)) == RollPress::takenAndRepaint)
        repaint();
    openMenusRequestedByPress (*this);
    if (model.tools.currentTool != toolBefore)
        applyToolCursor();
    dragCursorShown = showDragCursor (*this, gestures.dragCursor (model));
    // The view is held by the hand while a middle drag moves it.
    if (model.viewDrags.view.active)
        setMouseCursor (juce::MouseCursor::DraggingHandCursor);
}

namespace
{
// A look slider changes the roll around the DESIGN panel and its own row;
// the panel's chrome, over most of the roll's middle, stays as it was.
void repaintDesignSliderStep (PianoRollEditor& roll)
{
    const auto layout = layoutDesignPanel (roll.getWidth(), roll.getHeight(), getThemeManager().getNumThemes(),
                                           roll.model.panels.design.customColourSlot >= 0);
    for (const auto& area : layout.sliderStepArea (roll.model.panels.design.drag, roll.getLocalBounds()))
        roll.repaint (area);
}
} // namespace

void PianoRollEditor::mouseDrag (const juce::MouseEvent& e)
{
    auto context = makeEditContext();
    deferPublishing = true;
    const bool dragged = gestures.drag (context, toRollPointer (e));
    deferPublishing = false;
    // Some drags take on their cursor only once they have moved far enough.
    if (showDragCursor (*this, gestures.dragCursor (model)))
        dragCursorShown = true;
    // Under its veiled panel, the speed slider changes nothing but itself:
    // repainting the whole roll at each event would cost the drag its pace.
    if (dragged && model.panels.trackpadSliderDragging)
        repaint (PreferencesLayout (getWidth(), getHeight()).trackpadSliderArea().getSmallestIntegerContainer());
    else if (dragged && model.panels.designPanelOpen && model.panels.design.isSliderDrag())
        repaintDesignSliderStep (*this);
    else if (dragged)
        repaint();
}

void PianoRollEditor::mouseUp (const juce::MouseEvent& e)
{
    auto context = makeEditContext();
    const bool viewDragged = model.viewDrags.view.active;
    const bool released = gestures.release (context, toRollPointer (e));
    // The end of a view drag gives the tool's cursor back, but the Camera
    // tool's crosshair gives way to the pencil there.
    if (viewDragged && model.tools.currentTool == cameraTool)
        setMouseCursor (images.pencilCursor);
    else if (viewDragged || dragCursorShown)
        applyToolCursor();
    dragCursorShown = false;
    releasePreview (context);
    if (publishPending)
        publishNotes();
    if (released)
        repaint();
    openMenusRequestedByRelease (*this);
}

void PianoRollEditor::mouseDoubleClick (const juce::MouseEvent& e)
{
    auto context = makeEditContext();
    if (RollDoubleClick::handle (context, toRollPointer (e)))
        repaint();
}

namespace
{
RollWheel makeWheel (PianoRollEditor& roll)
{
    return { roll.getWidth(), roll.getHeight(), getAppSettings().trackpadScrollSpeed,
             [&roll] { return roll.settleContentBeats(); } };
}
} // namespace

void PianoRollEditor::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // With the Stamp tool the wheel steps through chords, families (Ctrl)
    // and inversions (Shift); small deltas gather until they count. The open
    // help overlay takes the wheel first.
    if (model.tools.currentTool == stampTool && ! model.panels.helpOpen && ! e.mods.isAltDown()
        && std::abs (wheel.deltaY) > 0.001f)
    {
        if (model.chords.wheel (wheel.deltaY, e.mods.isCtrlDown(), e.mods.isShiftDown()))
            revoiceChordPreviewAfterWheel (*this);
        repaint();
        return;
    }

    RollWheelEvent event;
    event.position = e.getPosition().toFloat();
    event.deltaX = wheel.deltaX;
    event.deltaY = wheel.deltaY;
    event.isSmooth = wheel.isSmooth;
    event.ctrl = e.mods.isCtrlDown();
    event.alt = e.mods.isAltDown();
    event.shift = e.mods.isShiftDown();
    if (makeWheel (*this).wheel (model, event))
        repaint();
}

void PianoRollEditor::mouseMagnify (const juce::MouseEvent& e, float scaleFactor)
{
    makeWheel (*this).pinch (model.view, e.getPosition().toFloat(), scaleFactor);
    repaint();
}

bool PianoRollEditor::keyPressed (const juce::KeyPress& key) { return RollKeyHandler::keyPressed (*this, key); }
bool PianoRollEditor::keyStateChanged (bool isKeyDown)
{
    return ! isKeyDown && computerKeyboardKeys::keysReleased (*this);
}
void PianoRollEditor::modifierKeysChanged (const juce::ModifierKeys& mods)
{
    // The Point tool's guide shows only while Ctrl or Alt is held.
    auto& guide = model.overlays.snapGuide;
    if (model.tools.currentTool == pointTool && guide.visible && ! mods.isCtrlDown() && ! mods.isAltDown())
    {
        guide.visible = false;
        repaint();
    }
    // The highlight-select modifier (Ctrl unless rebound) turns the Pencil
    // into selecting while it is held.
    if (model.tools.currentTool == pencilTool)
        setMouseCursor (getKeyBindings().isModifierDown (ModifierAction::highlightSelect, toModifierState (mods))
                            ? images.selectCursor
                            : images.pencilCursor);
}
void PianoRollEditor::focusLost (FocusChangeType)
{
    // Key releases go to the window that has the focus now: nothing the roll
    // started may go on sounding unseen.
    computerKeyboardKeys::silenceEverything (*this);
}

