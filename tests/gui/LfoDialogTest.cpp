/*
 * Drives the LFO dialog through a test roll (`LfoRig`) and checks how it works with the note
 * store. While the dialog is open, its settings are previewed straight into the note's points.
 * Cancel puts the note back with no undo step. Apply restores the note's own points and stores one
 * LFO item in a single undo step. Further tests cover expression lanes, the quick LFO that repeats
 * the last applied one over a selection, mouse handling on the shape canvas and buttons, presets,
 * readout validation, flips and waveform files. Tests that open a dialog on the roll end by
 * turning the message loop so the dialog's posted deletion runs inside the test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <juce_gui_basics/juce_gui_basics.h>

#include "engine/NoteStore.h"
#include "generators/LfoPresetFiles.h"
#include "generators/LfoRenderer.h"
#include "gui/generators/GlowButton.h"
#include "gui/generators/LFODialog.h"
#include "gui/generators/WaveformCanvas.h"
#include "gui/RollMouse.h"
#include "gui/RollTestRig.h"
#include "gui/WaitFor.h"
#include "platform/UserFolders.h"

#include "gui/LfoRig.h"
#include "gui/ModalWindows.h"
#include "support/TestEnvironment.h"
#include "support/StoreEdit.h"

using namespace lfotest;

TEST (PitchLfoDialog, PreviewsLiveAndCancelLeavesTheNoteAsItWas)
{
    LfoRig rig;
    // Snapshot the points and undo count so the test can show that Cancel leaves no trace in
    // either.
    const auto before = rig.note().pitchPoints;
    const auto undoSteps = rig.processor.noteStore.getUndoStepCount();
    // The note is selected first so the test can check that opening and cancelling the dialog keep
    // the selection.
    rig.roll.model.selection.selectedNotes = { rig.noteId };

    // The last two arguments pick the span of the note's points that the LFO covers, as the anchor
    // indices do for lane items further down.
    rig.roll.keyActions.showPitchLfoDialog (rig.noteId, 0, 2);
    ASSERT_NE (rig.roll.lfoDialogs.getDialog(), nullptr);
    EXPECT_TRUE (rig.dialog().isShowing());
    // The sine at 4 cycles and depth 2 is in the store at once: many points.
    EXPECT_GT (rig.note().pitchPoints.size(), 10u);
    // The roll's drawn copy of the note already matches the store, so the preview is visible
    // without a refresh.
    EXPECT_EQ (rig.roll.notes.front().pitchPoints.size(), rig.note().pitchPoints.size());

    rig.clickOn (rig.dialog().cancelButton);
    // Cancel closes the dialog at once: the roll no longer hands out a dialog pointer even though
    // the component is deleted later.
    EXPECT_EQ (rig.roll.lfoDialogs.getDialog(), nullptr);
    EXPECT_TRUE (sameCurve (rig.note().pitchPoints, before));
    EXPECT_TRUE (rig.note().pitchLfos.empty());
    EXPECT_EQ (rig.processor.noteStore.getUndoStepCount(), undoSteps);
    EXPECT_EQ (rig.roll.model.selection.selectedNotes.count (rig.noteId), 1u);
    runMessageLoopFor (30); // the posted deletion runs after the click returned
}

TEST (PitchLfoDialog, ApplyStoresTheLfoInOneUndoStepMatchingThePreview)
{
    LfoRig rig;
    const auto before = rig.note().pitchPoints;
    const auto undoSteps = rig.processor.noteStore.getUndoStepCount();

    rig.roll.keyActions.showPitchLfoDialog (rig.noteId, 0, 2);
    // The synchronous notification makes the slider's change re-run the preview before the points
    // are read back.
    rig.dialog().depthSlider.setValue (3.0, juce::sendNotificationSync);
    // This preview is the curve the stored generated points must reproduce below.
    const auto previewed = rig.note().pitchPoints;
    rig.clickOn (rig.dialog().applyButton);

    EXPECT_EQ (rig.roll.lfoDialogs.getDialog(), nullptr);
    const auto after = rig.note();
    EXPECT_TRUE (sameCurve (after.pitchPoints, before)) << "the note's own points go back";
    ASSERT_EQ (after.pitchLfos.size(), 1u);
    const auto& item = after.pitchLfos.front();
    EXPECT_DOUBLE_EQ (item.dp, 3.0);
    EXPECT_DOUBLE_EQ (item.cy, 4.0);
    // Applying adds exactly one undo step, even though the preview wrote to the note many times.
    EXPECT_EQ (rig.processor.noteStore.getUndoStepCount(), undoSteps + 1);
    // Apply remembers the LFO, which is what lets the quick LFO (tested below) repeat it.
    EXPECT_TRUE (rig.roll.lfoDialogs.hasLastLfo());
    EXPECT_TRUE (rig.roll.keyActions.hasQuickLfo);

    // The stored generated points are what the roll showed, within 0.005.
    ASSERT_GT (item.GP.size(), 2u);
    for (const auto& g : item.GP)
    {
        // Starts far out of range, so an interior generated point with no preview point at the
        // same time fails the check.
        double nearest = 1e9;
        for (const auto& p : previewed)
            if (std::abs (p.t - g.t) < 1e-9)
                nearest = std::min (nearest, std::abs (p.v - g.v));
        // Points within 0.001 of either end are not compared; only interior points must match the
        // preview.
        if (g.t > 0.001 && g.t < 0.999)
        {
            EXPECT_LE (nearest, 0.005) << "at t " << g.t;
        }
    }

    // A single undo removes the item and leaves the note's own points untouched.
    rig.processor.noteStore.undo();
    EXPECT_TRUE (rig.note().pitchLfos.empty());
    EXPECT_TRUE (sameCurve (rig.note().pitchPoints, before));
    runMessageLoopFor (30);
}

TEST (PitchLfoDialog, EditingAStoredItemCancelsBackToItsGeneratedPoints)
{
    LfoRig rig;
    rig.roll.keyActions.showPitchLfoDialog (rig.noteId, 0, 2);
    rig.clickOn (rig.dialog().applyButton);
    const auto stored = rig.note().pitchLfos.front().GP;
    ASSERT_FALSE (stored.empty());

    // The roll must reload from the store to see the applied item before the dialog is reopened on
    // the same span.
    rig.roll.refreshFromStore();
    // Reopening on the span of a stored item edits that item, and its generated points are emptied
    // while the dialog is open.
    rig.roll.keyActions.showPitchLfoDialog (rig.noteId, 0, 2);
    EXPECT_TRUE (rig.note().pitchLfos.front().GP.empty()) << "inert while edited";
    rig.clickOn (rig.dialog().cancelButton);
    // Cancel gives the item back its generated points exactly as they were stored.
    EXPECT_TRUE (sameCurve (rig.note().pitchLfos.front().GP, stored));
    runMessageLoopFor (30);
}

TEST (PitchLfoDialog, OpeningASecondDialogCancelsTheFirst)
{
    LfoRig rig;
    const auto other = rig.addNote (64, 4.0, 2.0);
    // The second note gets a flat two-point curve so that it has a span (points 0 to 1) to open a
    // dialog on.
    storeEdit (rig.processor.noteStore).setPitchPoints (other, { point (0.0, 0.0), point (1.0, 0.0) });
    rig.roll.refreshFromStore();
    const auto before = rig.note().pitchPoints;

    rig.roll.keyActions.showPitchLfoDialog (rig.noteId, 0, 2);
    EXPECT_FALSE (sameCurve (rig.note().pitchPoints, before));
    auto* first = rig.roll.lfoDialogs.getDialog();
    // Opening a dialog for another note while one is open cancels the first, undoing its preview.
    rig.roll.keyActions.showPitchLfoDialog (other, 0, 1);

    EXPECT_NE (rig.roll.lfoDialogs.getDialog(), first);
    EXPECT_TRUE (sameCurve (rig.note().pitchPoints, before)) << "no half-applied preview stays";
    EXPECT_GT (rig.note (other).pitchPoints.size(), 2u);
    // Only the new dialog remains as a child of the roll; the cancelled one has been removed.
    EXPECT_EQ (rig.roll.getNumChildComponents(), 1);
    rig.clickOn (rig.dialog().cancelButton);
    runMessageLoopFor (30);
}

TEST (ExpressionLfoDialog, ApplyCancelAndUndoOnALaneSegment)
{
    LfoRig rig;
    // A flat lane at 0.5 with three points gives anchors 0 to 2 and room for the LFO to swing both
    // ways.
    storeEdit (rig.processor.noteStore).setPressurePoints (rig.noteId, { point (0.0, 0.5), point (0.5, 0.5), point (1.0, 0.5) });
    rig.roll.refreshFromStore();
    const auto lane = rig.note().pressurePoints;
    const auto undoSteps = rig.processor.noteStore.getUndoStepCount();

    rig.roll.lfoDialogs.showExpressionLfoDialog (rig.noteId, Lane::pressure, 0, 2);
    const auto preview = rig.note().pressurePoints;
    EXPECT_GT (preview.size(), 10u);
    // Lane previews stay within the lane's 0 to 1 range.
    for (const auto& p : preview)
        EXPECT_TRUE (p.v >= 0.0 && p.v <= 1.0);
    rig.clickOn (rig.dialog().cancelButton);
    EXPECT_TRUE (sameCurve (rig.note().pressurePoints, lane));
    EXPECT_EQ (rig.processor.noteStore.getUndoStepCount(), undoSteps);

    rig.roll.lfoDialogs.showExpressionLfoDialog (rig.noteId, Lane::pressure, 0, 2);
    rig.clickOn (rig.dialog().applyButton);
    const auto after = rig.note();
    // After Apply the lane keeps its own points; the LFO's points live in the item's `EAP`.
    EXPECT_TRUE (sameCurve (after.pressurePoints, lane));
    ASSERT_EQ (after.exprLfos.size(), 1u);
    EXPECT_EQ (after.exprLfos.front().lane, Lane::pressure);
    EXPECT_GT (after.exprLfos.front().EAP.size(), 10u);
    // Depth 2 around 0.5 on a -6..6 scale: the lane swings by 2/12.
    double highest = 0.0;
    for (const auto& p : after.exprLfos.front().EAP)
        highest = std::max (highest, p.v);
    // With the lane at 0.5, the peak should be 0.5 + 2/12, which is about 0.667.
    EXPECT_NEAR (highest, 0.5 + 2.0 / 12.0, 0.01);
    EXPECT_EQ (rig.processor.noteStore.getUndoStepCount(), undoSteps + 1);
    rig.processor.noteStore.undo();
    EXPECT_TRUE (rig.note().exprLfos.empty());
    runMessageLoopFor (30);
}

TEST (QuickLfo, GivesCurvesTheirEndsAndSkipsCoveredSpansInOneUndoStep)
{
    LfoRig rig;
    // Nothing before an LFO was applied.
    rig.roll.model.selection.selectedNotes = { rig.noteId };
    const auto steps0 = rig.processor.noteStore.getUndoStepCount();
    // With no LFO applied yet, the quick LFO does nothing and records no undo step.
    rig.roll.lfoDialogs.applyQuickLfo();
    EXPECT_EQ (rig.processor.noteStore.getUndoStepCount(), steps0);

    rig.roll.keyActions.showPitchLfoDialog (rig.noteId, 0, 2);
    rig.clickOn (rig.dialog().applyButton);

    // Three new notes: one with no pitch points, one whose only point is early (t 0.01) and one
    // whose only point is late (t 0.3).
    const auto empty = rig.addNote (50, 8.0, 2.0);
    const auto early = rig.addNote (52, 8.0, 2.0);
    const auto late = rig.addNote (54, 8.0, 2.0);
    storeEdit (rig.processor.noteStore).setPitchPoints (early, { point (0.01, 0.5) });
    storeEdit (rig.processor.noteStore).setPitchPoints (late, { point (0.3, 0.5) });
    rig.roll.refreshFromStore();
    // The original note already carries an LFO over its span, so the quick LFO must skip it.
    rig.roll.model.selection.selectedNotes = { rig.noteId, empty, early, late };
    const auto steps = rig.processor.noteStore.getUndoStepCount();
    rig.roll.lfoDialogs.applyQuickLfo();

    // All the notes are changed in one undo step.
    EXPECT_EQ (rig.processor.noteStore.getUndoStepCount(), steps + 1);
    EXPECT_EQ (rig.note().pitchLfos.size(), 1u) << "an overlapped span gets nothing";
    struct Case { int id; double firstT, lastT; };
    // The missing end is added at 0 or 1: an empty curve gets 0 and 1, a lone early point keeps
    // its t and gains 1, and a lone late point gains 0 and keeps its t. The LFO's `t0` and `t1`
    // match those ends.
    for (const auto& c : { Case { empty, 0.0, 1.0 }, Case { early, 0.01, 1.0 }, Case { late, 0.0, 0.3 } })
    {
        const auto n = rig.note (c.id);
        ASSERT_EQ (n.pitchPoints.size(), 2u) << c.id;
        EXPECT_DOUBLE_EQ (n.pitchPoints.front().t, c.firstT);
        EXPECT_DOUBLE_EQ (n.pitchPoints.back().t, c.lastT);
        ASSERT_EQ (n.pitchLfos.size(), 1u);
        EXPECT_DOUBLE_EQ (n.pitchLfos.front().t0, c.firstT);
        EXPECT_DOUBLE_EQ (n.pitchLfos.front().t1, c.lastT);
        EXPECT_FALSE (n.pitchLfos.front().GP.empty());
    }
    // One undo reverts every note: the empty one loses its added points and the late one its LFO.
    rig.processor.noteStore.undo();
    EXPECT_TRUE (rig.note (empty).pitchPoints.empty());
    EXPECT_TRUE (rig.note (late).pitchLfos.empty());
    runMessageLoopFor (30);
}

TEST (LfoDialogWidgets, CanvasAndButtonAnswerRealMouseButtons)
{
    LfoRig rig;
    rig.roll.keyActions.showPitchLfoDialog (rig.noteId, 0, 2);
    auto& canvas = rig.dialog().shapeCanvas;
    // `rig.mouse` works in roll coordinates, so the canvas's top-left corner is moved into the
    // roll's space.
    const auto origin = rig.roll.getLocalArea (&canvas, canvas.getLocalBounds()).getTopLeft().toFloat();
    // Maps a curve position (t, v) to a roll pixel for the mouse helpers.
    const auto at = [&] (double t, double v) { return origin + canvas.toPixels (t, v); };
    // A flat two-point shape, so every point count below starts from a known base.
    canvas.setPoints ({ point (0.0, 0.0), point (1.0, 0.0) });

    // Two points: a right click selects rather than deletes.
    auto p = at (1.0, 0.0) - juce::Point<float> (2.0f, 0.0f);
    rig.mouse.click (p.x, p.y, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (canvas.getPoints().size(), 2u);

    // A left click at the very left edge adds a point at t 0.01, not 0.
    p = at (0.0, -0.5) + juce::Point<float> (1.0f, 0.0f); // below the padlock
    rig.mouse.click (p.x, p.y);
    ASSERT_EQ (canvas.getPoints().size(), 3u);
    EXPECT_NEAR (canvas.getPoints()[1].t, 0.01, 1e-9);

    // A middle drag pulls out handles, a middle click straightens the point.
    auto inner = at (canvas.getPoints()[1].t, canvas.getPoints()[1].v);
    // A middle-button drag pulls out mirrored handles: the incoming x is the negative of the
    // outgoing x.
    rig.mouse.drag (inner.x, inner.y, inner.x + 20.0f, inner.y - 10.0f, juce::ModifierKeys::middleButtonModifier);
    EXPECT_GT (canvas.getPoints()[1].hox, 0.0);
    EXPECT_DOUBLE_EQ (canvas.getPoints()[1].hix, -canvas.getPoints()[1].hox);
    // A middle click without a drag removes the point's handles again.
    rig.mouse.click (inner.x, inner.y, juce::ModifierKeys::middleButtonModifier);
    EXPECT_FALSE (canvas.getPoints()[1].hasHandles());

    // A right click on an inner point deletes it; the ends can only move vertically.
    rig.mouse.click (inner.x, inner.y, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (canvas.getPoints().size(), 2u);
    const auto end = at (1.0, 0.0);
    // The end point is dragged left and up, yet its t stays pinned at 1.0 while its value rises.
    rig.mouse.drag (end.x - 1.0f, end.y, end.x - 60.0f, end.y - 15.0f);
    EXPECT_DOUBLE_EQ (canvas.getPoints().back().t, 1.0);
    EXPECT_GT (canvas.getPoints().back().v, 0.0);

    // A press on Cancel released outside it does not cancel.
    const auto cancel = rig.centreOf (rig.dialog().cancelButton);
    // The drag ends 200 pixels to the left of the button, so the release misses it and the dialog
    // stays open.
    rig.mouse.drag (cancel.x, cancel.y, cancel.x - 200.0f, cancel.y);
    EXPECT_NE (rig.roll.lfoDialogs.getDialog(), nullptr);

    // The title strip moves the dialog.
    const auto before = rig.dialog().getPosition();
    // 100 by 10 pixels in from the dialog's top-left corner lands on its title strip.
    const auto title = rig.dialog().getPosition().toFloat() + juce::Point<float> (100.0f, 10.0f);
    rig.mouse.drag (title.x, title.y, title.x - 50.0f, title.y - 20.0f);
    // The dialog moves by exactly the mouse's travel.
    EXPECT_EQ (rig.dialog().getPosition(), before + juce::Point<int> (-50, -20));
    rig.clickOn (rig.dialog().cancelButton);
    runMessageLoopFor (30);
}

TEST (LfoDialogPresets, SavedPresetsListAndLoadAndHostileOnesChangeNothing)
{
    // The preset folder lies in the test run's own documents folder.
    getUserFolders().getDocumentsFolder().createDirectory();
    // Asserting that the folder is under the test root keeps the final recursive delete away from
    // real user files.
    const auto folder = lfoPresetFolder();
    ASSERT_TRUE (folder.isAChildOf (NoctavelleTestEnvironment::getRoot()));
    // A free-standing dialog with no roll; `onPreview` lets the test count the previews it emits.
    LFODialog dialog;
    int previews = 0;
    dialog.onPreview = [&previews] (std::vector<PitchPoint>) { ++previews; };

    // Built-in choice 5 sets 8 cycles and depth 1 and sends a preview.
    dialog.applyPresetChoice (5); // Trill
    EXPECT_DOUBLE_EQ (dialog.getCycles(), 8.0);
    EXPECT_DOUBLE_EQ (dialog.getDepth(), 1.0);
    EXPECT_GT (previews, 0);

    dialog.cyclesSlider.setValue (12.5);
    dialog.depthSlider.setValue (5.0);
    dialog.shapeCanvas.setPoints ({ point (0.0, 0.0), point (0.4, 0.9), point (1.0, 0.0) });
    ASSERT_TRUE (dialog.savePresetTo (folder.getChildFile ("Mine")));
    // A preset file whose "cycles" value is 3000 unmatched open brackets, so it is not valid JSON.
    folder.getChildFile ("Evil.nvlfop").replaceWithText ("{\"cycles\": " + juce::String (std::string (3000, '[')) + "}");
    // Rebuilding the menu lists both files from the folder by name, without the extension.
    dialog.buildPresetMenu();

    int mine = 0, evil = 0;
    for (int i = 0; i < dialog.presetBox.getNumItems(); ++i)
    {
        if (dialog.presetBox.getItemText (i) == "Mine") mine = dialog.presetBox.getItemId (i);
        if (dialog.presetBox.getItemText (i) == "Evil") evil = dialog.presetBox.getItemId (i);
    }
    // Saved presets get item ids of 100 and above, apart from the built-in choices.
    ASSERT_GE (mine, 100);
    ASSERT_GE (evil, 100);

    // Built-in choice 1 sets a known state (1 cycle, depth 7) that the broken file must leave as
    // it is.
    dialog.applyPresetChoice (1);
    const auto shapeBefore = dialog.shapeCanvas.getPoints();
    dialog.applyPresetChoice (evil);
    EXPECT_DOUBLE_EQ (dialog.getCycles(), 1.0);
    EXPECT_DOUBLE_EQ (dialog.getDepth(), 7.0);
    EXPECT_EQ (dialog.shapeCanvas.getPoints().size(), shapeBefore.size());

    // Loading the saved preset restores its cycles, depth and shape.
    dialog.applyPresetChoice (mine);
    EXPECT_DOUBLE_EQ (dialog.getCycles(), 12.5);
    EXPECT_DOUBLE_EQ (dialog.getDepth(), 5.0);
    ASSERT_EQ (dialog.shapeCanvas.getPoints().size(), 3u);
    EXPECT_DOUBLE_EQ (dialog.shapeCanvas.getPoints()[1].v, 0.9);
    folder.deleteRecursively();
    // Closes the message box left by the broken preset.
    closeModals();
    // A dismissed box is deleted on the next turn of the loop; one left for
    // the framework's shutdown would outlive the timers its window stops.
    runMessageLoopFor (50);
}

TEST (LfoDialogControls, ReadoutsTakeOnlyValuesInRangeAndDepthSetsTheSnap)
{
    LFODialog dialog;
    // Each case types text into a readout label and gives the slider value expected afterwards.
    struct Case { juce::Label* label; const char* text; double expected; juce::Slider* slider; };
    // Cycles accept 16 but reject 100 and 0.05, keeping 4. Depth accepts 7.5 but rejects 13, -1
    // and non-numbers, keeping the previous value.
    const Case cases[] {
        { &dialog.cyclesReadout, "100", 4.0, &dialog.cyclesSlider },
        { &dialog.cyclesReadout, "0.05", 4.0, &dialog.cyclesSlider },
        { &dialog.cyclesReadout, "16", 16.0, &dialog.cyclesSlider },
        { &dialog.depthReadout, "13", 2.0, &dialog.depthSlider },
        { &dialog.depthReadout, "-1", 2.0, &dialog.depthSlider },
        { &dialog.depthReadout, "abc", 2.0, &dialog.depthSlider },
        { &dialog.depthReadout, "7.5", 7.5, &dialog.depthSlider },
    };
    for (const auto& c : cases)
    {
        c.label->setText (c.text, juce::sendNotificationSync);
        EXPECT_DOUBLE_EQ (c.slider->getValue(), c.expected) << c.text;
    }
    // After the cases the depth is 7.5. The vertical snap steps follow twice the depth rounded up:
    // 0.4 → 2, 2.6 → 6, 7.5 → 16, 12 → 24.
    EXPECT_EQ (dialog.shapeCanvas.snapStepsY, 16);
    for (auto [depth, steps] : { std::pair { 0.4, 2 }, { 2.6, 6 }, { 12.0, 24 } })
    {
        dialog.depthSlider.setValue (depth, juce::sendNotificationSync);
        EXPECT_EQ (dialog.shapeCanvas.snapStepsY, steps) << depth;
    }
    dialog.setSpanBeats (4.0);
    dialog.setSegment (0.0, 0.0, 1.0, 0.0);
    // `dontSendNotification` changes the cycles without a preview, so only the explicit label
    // update below runs.
    dialog.cyclesSlider.setValue (2.0, juce::dontSendNotification);
    dialog.updateRateLabel (1.0);
    // 2 cycles over a 4-beat span give 0.50 cycles per beat.
    EXPECT_EQ (dialog.rateReadout.getText(), "1.00 Hz  (0.50 cy/beat)");
}

TEST (LfoDialogControls, FlipsAndWaveformFilesReshapeTheCurve)
{
    LFODialog dialog;
    int previews = 0;
    dialog.onPreview = [&previews] (std::vector<PitchPoint>) { ++previews; };
    dialog.shapeButtons[3].onClick(); // square
    EXPECT_TRUE (dialog.shapeButtons[3].selected);
    const auto square = dialog.shapeCanvas.getPoints();
    // A vertical flip negates every value and clears the shape button's selection, since the shape
    // is no longer the stock square.
    dialog.flipVertically();
    EXPECT_FALSE (dialog.shapeButtons[3].selected);
    for (size_t i = 0; i < square.size(); ++i)
        EXPECT_DOUBLE_EQ (dialog.shapeCanvas.getPoints()[i].v, -square[i].v);
    dialog.flipVertically();
    // Two horizontal flips bring the square back, within rounding.
    dialog.flipHButton.onClick();
    dialog.flipHButton.onClick();
    ASSERT_EQ (dialog.shapeCanvas.getPoints().size(), square.size());
    for (size_t i = 0; i < square.size(); ++i)
        EXPECT_NEAR (dialog.shapeCanvas.getPoints()[i].v, square[i].v, 1e-12);

    // The unique temp path is used as a folder for the waveform files.
    const auto folder = juce::File::createTempFile ("lfo-waves");
    folder.createDirectory();
    // The export adds the `.nvwav` extension that the import below reads.
    ASSERT_TRUE (dialog.exportWaveformTo (folder.getChildFile ("sq")));
    // Switching to shape 0 first makes the import's change visible.
    dialog.shapeButtons[0].onClick();
    const int before = previews;
    dialog.importWaveformFrom (folder.getChildFile ("sq.nvwav"));
    // The dialog's sliders announce their first values when the loop first
    // turns, with a preview of the shape as it stands: the import's own
    // answer is the preview that leaves no shape button selected.
    ASSERT_TRUE (waitFor ([&] { return previews > before && ! dialog.shapeButtons[0].selected; }, 4000));
    EXPECT_EQ (dialog.shapeCanvas.getPoints().size(), square.size());
    // A waveform file with an empty point list is refused with a message box, and the shape keeps
    // its points.
    folder.getChildFile ("bad.nvwav").replaceWithText ("{\"points\": []}");
    dialog.importWaveformFrom (folder.getChildFile ("bad.nvwav"));
    EXPECT_TRUE (waitFor ([] { return juce::Component::getCurrentlyModalComponent() != nullptr; }, 4000));
    EXPECT_EQ (dialog.shapeCanvas.getPoints().size(), square.size());
    folder.deleteRecursively();
    closeModals();
    // A dismissed box is deleted on the next turn of the loop; one left for
    // the framework's shutdown would outlive the timers its window stops.
    runMessageLoopFor (50);
}
