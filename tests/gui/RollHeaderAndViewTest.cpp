/*
 * Drives a real PianoRollEditor bound to a real processor through RollMouse, pressing on the
 * rectangles the roll recorded when it painted its header and panels. The tests cover the header's
 * arrows, value prompts, switches and corner buttons, middle-button panning and zooming, the
 * camera path under the Camera and Point tools, and the brush preview. HeaderRoll stops the roll's
 * timer and paints once before any test, since the control rectangles exist only after a paint.
 * Checks on the undo step count and on the stored notes show which gestures change only the view
 * or the path and leave the notes alone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/RollMouse.h"
#include "gui/WaitFor.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/RollTestSketch.h"
#include "pianoroll/RollTypes.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "support/StoreEdit.h"

using rollTestSketch::xOf;

namespace
{
// These are modifier bits as RollMouse takes them, either held through hold() or given with a
// single press().
constexpr int ctrl = juce::ModifierKeys::ctrlModifier;
constexpr int alt = juce::ModifierKeys::altModifier;
constexpr int shift = juce::ModifierKeys::shiftModifier;
constexpr int middle = juce::ModifierKeys::middleButtonModifier;

// The real roll bound to a real processor in a window of its own, painted
// once so that its header controls have their rectangles.
struct HeaderRoll
{
    HeaderRoll()
    {
        roll.processor = &processor;
        roll.output = &processor.output;
        roll.setSize (1000, 650);
        roll.model.panels.quickStartOpen = false;
        // With the timer stopped, nothing changes between a test's steps except what the mouse
        // does.
        roll.stopTimer();
        paint();
    }
    // Dismisses the menu the tools button opens, so no popup outlives the roll.
    ~HeaderRoll() { juce::PopupMenu::dismissAllActiveMenus(); }

    // Painting the whole roll into a throwaway image is what fills paintedControls.
    void paint() { roll.createComponentSnapshot (roll.getLocalBounds()); }
    void click (juce::Rectangle<float> r) { mouse.click (r.getCentreX(), r.getCentreY()); }
    size_t undoSteps() { return processor.noteStore.getUndoStepCount(); }

    NoctavelleAudioProcessor processor;
    PianoRollEditor roll { processor.noteStore };
    RollMouse mouse { roll };
};

int openMenuWindows()
{
    auto& desktop = juce::Desktop::getInstance();
    int count = 0;
    // Popup menus open as their own desktop windows named "menu", so counting the visible ones
    // shows whether the tools menu opened.
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == "menu" && c->isVisible())
            ++count;
    return count;
}

juce::AlertWindow* openAlertWindow()
{
    return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
}

// Where the Camera tool's path points lie on the default 1000 x 650 roll.
float centreY (const PianoRollEditor& roll) { return roll.getNoteAreaBounds().getCentreY(); }
// Converts a camera path value into a y: v rows above the note area's centre. For example, v = 2
// is two row heights up and v = -1 is one below.
float yOfRows (const PianoRollEditor& roll, double v) { return centreY (roll) - (float) v * roll.getRowHeight(); }
} // namespace

TEST (RollHeader, TheArrowsStepByQuartersNeverBelowOneAndStayPressedUntilTheRelease)
{
    HeaderRoll r;
    auto& playback = r.roll.model.playback;
    const auto& c = r.roll.paintedControls;
    struct Case
    {
        // References, so each case writes into the live playback value and reads the rectangle as
        // last painted.
        const juce::Rectangle<float>& arrow;
        double& value;
        double before, after;
        int pressed;
    };
    // Arrows step by 0.25 and never go below 1. For example, minus from 1.25 gives 1.0, minus from
    // 1.0 stays 1.0, and minus from 1.1 clamps to 1.0 rather than 0.85. The last field is the
    // hover id the press must light.
    const Case cases[] = {
        { c.startBarMinusBounds, playback.loopStartBar, 1.25, 1.0, 1 },
        { c.startBarMinusBounds, playback.loopStartBar, 1.0, 1.0, 1 },
        { c.startBarPlusBounds, playback.loopStartBar, 1.0, 1.25, 2 },
        { c.startBarPlusBounds, playback.loopStartBar, 250.0, 250.25, 2 },
        { c.loopCountMinusBounds, playback.loopCount, 2.0, 1.75, 3 },
        { c.loopCountMinusBounds, playback.loopCount, 1.1, 1.0, 3 },
        { c.loopCountPlusBounds, playback.loopCount, 1.0, 1.25, 4 },
    };
    for (const auto& k : cases)
    {
        ASSERT_FALSE (k.arrow.isEmpty());
        k.value = k.before;
        r.mouse.press (k.arrow.getCentreX(), k.arrow.getCentreY());
        EXPECT_DOUBLE_EQ (k.value, k.after) << k.pressed << " from " << k.before;
        EXPECT_EQ (r.roll.model.overlays.headerHover, k.pressed);
        r.mouse.release (k.arrow.getCentreX(), k.arrow.getCentreY());
        EXPECT_EQ (r.roll.model.overlays.headerHover, 0);
    }
    // Header values are playback settings, not notes, so none of these presses adds an undo step.
    EXPECT_EQ (r.undoSteps(), 0u);
}

TEST (RollHeader, TheValuesOpenTheirPromptsAndAGoodAnswerIsStored)
{
    HeaderRoll r;
    auto& playback = r.roll.model.playback;
    playback.loopStartBar = 2.0;
    playback.loopCount = 1.5;
    struct Case
    {
        const juce::Rectangle<float>& value;
        const char* field;
        const char* preset;
        const char* typed;
        double& stored;
        double expected;
    };
    const auto& c = r.roll.paintedControls;
    // The third case relies on the second: after "0.5" loops is refused, the 4.0 stored one row
    // earlier must remain.
    const Case cases[] = {
        { c.startBarValueBounds, "bar", "2.00", "3.25", playback.loopStartBar, 3.25 },
        { c.loopCountValueBounds, "loops", "1.50", "4", playback.loopCount, 4.0 },
        { c.loopCountValueBounds, "loops", "4.00", "0.5", playback.loopCount, 4.0 },
    };
    for (const auto& k : cases)
    {
        r.click (k.value);
        // SafePointer turns null when the prompt is deleted, which is what the wait below watches
        // for.
        juce::Component::SafePointer<juce::AlertWindow> prompt (openAlertWindow());
        ASSERT_NE (prompt.getComponent(), nullptr) << k.field;
        EXPECT_EQ (prompt->getTextEditorContents (k.field), k.preset);
        prompt->getTextEditor (k.field)->setText (k.typed);
        // Ending with result 1 stands for accepting the prompt. The typed text is then stored only
        // if the roll accepts it.
        prompt->exitModalState (1);
        EXPECT_TRUE (waitFor ([&] { return prompt.getComponent() == nullptr; }));
        EXPECT_DOUBLE_EQ (k.stored, k.expected) << k.typed;
    }
}

TEST (RollHeader, TheSwitchesFlipTheSpaceModeAndTheOutputAndTheToolsButtonOpensItsMenu)
{
    HeaderRoll r;
    const auto& c = r.roll.paintedControls;
    const auto host = r.roll.model.playback.spaceBarToHost;
    r.click (c.spaceSwitchBounds);
    EXPECT_NE (r.roll.model.playback.spaceBarToHost, host);

    ASSERT_TRUE (r.processor.output.outputEnabled.load());
    r.click (c.playbackSwitchBounds);
    EXPECT_FALSE (r.processor.output.outputEnabled.load());
    r.click (c.playbackSwitchBounds);
    EXPECT_TRUE (r.processor.output.outputEnabled.load());
    // Unbound there is nothing to switch.
    r.roll.output = nullptr;
    r.click (c.playbackSwitchBounds);
    EXPECT_TRUE (r.processor.output.outputEnabled.load());

    EXPECT_EQ (openMenuWindows(), 0);
    r.click (c.toolsMenuButtonBounds);
    // Exactly one menu window means the press opened the tools menu once.
    EXPECT_TRUE (waitFor ([] { return openMenuWindows() == 1; }));

    // A press on the strip between the controls does nothing at all.
    const auto tool = r.roll.model.tools.currentTool;
    // Three pixels right of the start bar's plus arrow, inside the header strip but on no control.
    r.mouse.click (c.startBarPlusBounds.getRight() + 3.0f, 40.0f);
    EXPECT_EQ (r.roll.model.tools.currentTool, tool);
    EXPECT_EQ (r.roll.model.playback.playStartBeat, 0.0);
}

TEST (RollHeader, TheLinkAndHelpCornerButtonsToggleTheirPanels)
{
    HeaderRoll r;
    const auto& c = r.roll.paintedControls;
    r.click (c.linkButtonBounds);
    EXPECT_TRUE (r.roll.model.panels.linkPanelOpen);
    r.click (c.linkButtonBounds);
    EXPECT_FALSE (r.roll.model.panels.linkPanelOpen);
    r.click (c.helpButtonBounds);
    EXPECT_TRUE (r.roll.model.panels.quickStartOpen);
    // The help card is still, so opening it must not start the roll's animation timer.
    EXPECT_FALSE (r.roll.isTimerRunning()) << "the card is still";
    r.click (c.helpButtonBounds);
    EXPECT_FALSE (r.roll.model.panels.quickStartOpen);
    EXPECT_TRUE (r.processor.noteStore.copyNotes().empty());
}

TEST (RollViewDrag, AMiddleDragOnEmptySpacePansAndWithCtrlOrAltZoomsAboutThePress)
{
    HeaderRoll r;
    auto& view = r.roll.model.view;
    view.scrollX = 10.0f;
    // The note lets the end of the test show that no view drag moved or replaced it.
    // refreshFromStore copies it into the roll.
    const auto id = storeEdit (r.processor.noteStore).createNote (60, 2.0, 1.0);
    r.roll.refreshFromStore();
    const auto steps = r.undoSteps();

    // Pan: the content follows the pointer, 30 px a beat and 23.2 px a row.
    const auto rowsBefore = view.scrollY;
    const juce::MouseCursor hand (juce::MouseCursor::DraggingHandCursor);
    r.mouse.press (500.0f, 300.0f, middle);
    EXPECT_TRUE (r.roll.getMouseCursor() == hand);
    r.mouse.dragTo (440.0f, 346.0f);
    // 60 px left at 30 px a beat moves scrollX from 10 to 12, and 46 px down lowers scrollY by 46
    // / rowHeight rows.
    EXPECT_NEAR (view.scrollX, 12.0f, 1.0e-3f);
    EXPECT_NEAR (view.scrollY, rowsBefore - 46.0f / rollTestSketch::rowHeight, 1.0e-3f);
    r.mouse.release (440.0f, 346.0f);
    EXPECT_FALSE (r.roll.model.viewDrags.view.active);
    EXPECT_FALSE (r.roll.getMouseCursor() == hand) << "the tool's cursor is back";

    // Ctrl: 100 px up zooms the rows in by 1.4 and keeps the pressed row under the press.
    const auto zoomY = view.zoomY;
    const float pressY = 300.0f;
    const auto row = r.roll.yToPitch (pressY);
    r.mouse.hold (ctrl);
    r.mouse.press (500.0f, pressY, middle);
    r.mouse.dragTo (500.0f, pressY - 100.0f);
    r.mouse.release (500.0f, pressY - 100.0f);
    // One drag of 100 px up multiplies the row zoom by exactly 1.4.
    EXPECT_NEAR (view.zoomY, zoomY * 1.4f, 1.0e-4f);
    EXPECT_EQ (r.roll.yToPitch (pressY), row);
    EXPECT_NEAR (r.roll.pitchToY (row), pressY, 1.0f);

    // Alt: the beat under the press stays there; the limits hold.
    r.mouse.hold (alt);
    const auto beat = r.roll.xToBeat (600.0f);
    const auto zoomX = view.zoomX;
    r.mouse.press (600.0f, 300.0f, middle);
    r.mouse.dragTo (600.0f, 200.0f);
    EXPECT_NEAR (view.zoomX, zoomX * 1.4f, 1.0e-4f);
    EXPECT_NEAR (r.roll.beatToX (beat), 600.0f, 1.0f);
    // Ten more 200 px steps up would run far past any sane zoom. zoomX stopping at exactly 64
    // shows the upper limit holds.
    for (int i = 0; i < 10; ++i)
        r.mouse.dragTo (600.0f, 200.0f - 200.0f * (float) (i + 1));
    EXPECT_FLOAT_EQ (view.zoomX, 64.0f);
    r.mouse.release (600.0f, -1800.0f);
    r.mouse.hold (0);

    // The undo count is unchanged and the note is where it was, so panning and zooming touched
    // only the view.
    EXPECT_EQ (r.undoSteps(), steps) << "only the view changed";
    const auto notes = r.processor.noteStore.copyNotes();
    ASSERT_EQ (notes.size(), 1u);
    EXPECT_EQ (notes[0].id, id);
    EXPECT_DOUBLE_EQ (notes[0].startBeat, 2.0);
}

TEST (RollCameraPath, TheCameraToolAddsPointsInBeatOrderAndDragsThemPastTheirNeighbours)
{
    HeaderRoll r;
    r.roll.model.tools.currentTool = cameraTool;
    const auto& path = r.roll.model.overlays.cameraPath;
    const auto steps = r.undoSteps();

    // The first click is at beat 4.1 and the second at beat 2, but the path is kept in beat order,
    // so the beat-2 point ends up first.
    r.mouse.click (xOf (4.1), yOfRows (r.roll, 2.0));
    r.mouse.click (xOf (2.0), yOfRows (r.roll, -1.0));
    r.mouse.hold (alt);
    // Without Alt, beat 6.1 would snap to the grid, as 4.1 snapped to 4.
    r.mouse.click (xOf (6.1), yOfRows (r.roll, 0.0));
    r.mouse.hold (0);
    ASSERT_EQ (path.size(), 3u);
    EXPECT_DOUBLE_EQ (path[0].t, 2.0);
    EXPECT_DOUBLE_EQ (path[1].t, 4.0) << "on the grid";
    EXPECT_NEAR (path[2].t, 6.1, 1.0e-4) << "exactly with Alt";
    // Within a pixel: the roll sees whole pixels.
    EXPECT_NEAR (path[0].v, -1.0, 0.05);
    EXPECT_NEAR (path[1].v, 2.0, 0.05);

    // A press 8 px from the first point grabs it; the drag carries it past the second.
    r.mouse.press (xOf (2.0) + 8.0f, yOfRows (r.roll, -1.0));
    ASSERT_EQ (path.size(), 3u);
    EXPECT_EQ (r.roll.model.overlays.cameraPointIndex, 0);
    // Carried to beat 5, past the point at 4, the path re-sorts. The dragged point becomes index 1
    // and the old second point moves to index 0.
    r.mouse.dragTo (xOf (5.0), yOfRows (r.roll, 3.0));
    EXPECT_EQ (r.roll.model.overlays.cameraPointIndex, 1);
    ASSERT_EQ (path.size(), 3u);
    EXPECT_DOUBLE_EQ (path[0].t, 4.0);
    EXPECT_DOUBLE_EQ (path[1].t, 5.0);
    EXPECT_NEAR (path[1].v, 3.0, 0.05);
    r.mouse.release (xOf (5.0), yOfRows (r.roll, 3.0));
    // -1 means no camera point is grabbed.
    EXPECT_EQ (r.roll.model.overlays.cameraPointIndex, -1);
    EXPECT_EQ (r.undoSteps(), steps) << "the path is not part of the notes";
}

TEST (RollCameraPath, WithThePointToolAPointPullsMirroredHandlesAfterEightPixelsAndAPressClearsThem)
{
    HeaderRoll r;
    r.roll.model.tools.currentTool = pointTool;
    auto& path = r.roll.model.overlays.cameraPath;
    PitchPoint point;
    point.t = 4.0;
    point.v = 0.0;
    path = { point };
    const juce::Point<float> at (xOf (4.0), yOfRows (r.roll, 0.0));

    // Under 8 px nothing is pulled.
    r.mouse.press (at.x, at.y);
    // 5 px is under the 8 px threshold, so no handles appear.
    r.mouse.dragTo (at.x + 5.0f, at.y);
    EXPECT_FALSE (path[0].hasHandles());
    // Further: the in-handle follows the pointer, the out-handle mirrors it; Shift keeps it level.
    r.mouse.hold (shift);
    r.mouse.dragTo (at.x + 30.0f, at.y - 5.0f);
    r.mouse.release (at.x + 30.0f, at.y - 5.0f);
    r.mouse.hold (0);
    // 30 px right is one beat. Shift keeps the handle level despite the 5 px rise, and the
    // out-handle mirrors it at -1.
    EXPECT_DOUBLE_EQ (path[0].hix, 1.0);
    EXPECT_DOUBLE_EQ (path[0].hiy, 0.0);
    EXPECT_DOUBLE_EQ (path[0].hox, -1.0);
    EXPECT_FALSE (r.roll.model.viewDrags.cameraHandle.active);

    // Grabbing a handle's end breaks the pair: the other stays.
    r.mouse.press (at.x - 30.0f, at.y);
    // The press lands on the out-handle's end. 23.2 px up is one row, so hoy becomes about 1 while
    // the in-handle keeps its value.
    r.mouse.dragTo (at.x - 30.0f, at.y - 23.2f);
    r.mouse.release (at.x - 30.0f, at.y - 23.2f);
    EXPECT_TRUE (path[0].broken);
    EXPECT_DOUBLE_EQ (path[0].hox, -1.0);
    EXPECT_NEAR (path[0].hoy, 1.0, 0.05);
    EXPECT_DOUBLE_EQ (path[0].hix, 1.0);

    // A press on the point itself clears its handles.
    r.mouse.click (at.x, at.y);
    EXPECT_FALSE (path[0].hasHandles());
    EXPECT_FALSE (path[0].broken);
    EXPECT_TRUE (r.processor.noteStore.copyNotes().empty());
}

TEST (RollBrushPreview, TheStrokeIsDrawnWhilePaintedAndGoneAfterTheRelease)
{
    HeaderRoll r;
    r.roll.model.tools.currentTool = brushTool;
    const auto y = rollTestSketch::centreOf (60);
    // Each call takes a fresh snapshot, so it shows the roll as it is at that moment.
    const auto pixelAt = [&r] (int x, int yy) { return r.roll.createComponentSnapshot (r.roll.getLocalBounds()).getPixelAt (x, yy); };
    const auto empty = pixelAt ((int) xOf (3.0), (int) y);

    r.mouse.press (xOf (1.0), y);
    for (int i = 1; i <= 10; ++i)
        r.mouse.dragTo (xOf (1.0 + 0.5 * i), y);
    ASSERT_GE (r.roll.model.brush.samples.size(), 2u);
    const auto drawn = pixelAt ((int) xOf (3.0), (int) y);
    EXPECT_NE (drawn, empty) << "the stroke crosses beat 3";
    r.mouse.release (xOf (6.0), y);
    EXPECT_FALSE (r.roll.model.brush.active);
    // Releasing the stroke turns it into exactly one note.
    EXPECT_EQ (r.processor.noteStore.copyNotes().size(), 1u);
}

TEST (RollCameraPath, WithThePointToolANotesFreeHandleEndWinsOverACameraPointUnderIt)
{
    HeaderRoll r;
    r.roll.model.tools.currentTool = pointTool;
    const auto id = storeEdit (r.processor.noteStore).createNote (60, 2.0, 4.0);
    PitchPoint start, middle;
    middle.t = 0.5;
    middle.hox = 0.125; // half a beat: 15 px right of the point
    storeEdit (r.processor.noteStore).setPitchPoints (id, { start, middle });
    r.roll.refreshFromStore();
    // The note starts at beat 2 and is 4 beats long, so t = 0.5 is beat 4, and hox 0.125 of the
    // length adds half a beat, giving 4.5. The y is the centre of row 60.
    const juce::Point<float> handleEnd (xOf (4.5), r.roll.pitchToY (60) + r.roll.getRowHeight() / 2.0f);

    PitchPoint camera;
    camera.t = 4.5;
    // This inverts yOfRows, so the camera point lands on the same pixel as the note's handle end.
    camera.v = (double) ((centreY (r.roll) - handleEnd.y) / r.roll.getRowHeight());
    r.roll.model.overlays.cameraPath = { camera };

    r.mouse.press (handleEnd.x, handleEnd.y);
    EXPECT_TRUE (r.roll.model.drags.handleDrag.active);
    EXPECT_EQ (r.roll.model.drags.handleDrag.noteId, id);
    EXPECT_FALSE (r.roll.model.viewDrags.cameraHandle.active);
    r.mouse.release (handleEnd.x, handleEnd.y);

    // Without the note's handle there, the camera point takes the press.
    storeEdit (r.processor.noteStore).setPitchPoints (id, { start });
    r.roll.refreshFromStore();
    r.mouse.press (handleEnd.x, handleEnd.y);
    EXPECT_TRUE (r.roll.model.viewDrags.cameraHandle.active);
    EXPECT_FALSE (r.roll.model.drags.handleDrag.active);
    r.mouse.release (handleEnd.x, handleEnd.y);
}

TEST (RollViewDrag, WithTheCameraToolTheEndOfAViewDragGivesThePencilCursor)
{
    HeaderRoll r;
    struct Case { int tool; juce::MouseCursor after; };
    // After the middle-button drag ends, the cursor must return to the tool's own: the pencil for
    // Camera and the point cursor for Point.
    const Case cases[] = { { cameraTool, r.roll.images.pencilCursor }, { pointTool, r.roll.images.pointCursor } };
    for (const auto& c : cases)
    {
        r.roll.model.tools.currentTool = c.tool;
        r.mouse.press (500.0f, 300.0f, middle);
        r.mouse.dragTo (470.0f, 320.0f);
        r.mouse.release (470.0f, 320.0f);
        EXPECT_TRUE (r.roll.getMouseCursor() == c.after) << c.tool;
    }
}
