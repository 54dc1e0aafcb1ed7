/*
 * Mouse and notice tests for the LFO dialog. CanvasRig opens a pitch LFO dialog on the rig's note
 * and maps shape-canvas values to roll coordinates, so clicks and drags reach the canvas through
 * the roll the way real mouse input would. The tests cover the padlock that ties the curve's ends,
 * grid snapping and the limit against neighbouring points, handle drags with Shift, Alt and the
 * middle button, the delayed start-up notices, the dialog's lifetime around Apply, each control's
 * handler, and the Random preset. Each test builds its own rig or bare dialog, and the rig's
 * destructor winds down whatever dialog is still open.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "generators/GeneratorCurves.h"
#include "gui/LfoRig.h"
#include "gui/WaitFor.h"
#include "support/StoreEdit.h"

using namespace lfotest;

namespace
{
// The shape canvas of an open dialog, with its points in roll coordinates.
struct CanvasRig : LfoRig
{
    // The dialog has to be open before the canvas pointer is taken, because the canvas is a member
    // of the dialog.
    CanvasRig()
    {
        roll.keyActions.showPitchLfoDialog (noteId, 0, 2);
        canvas = &dialog().shapeCanvas;
    }

    // A test may already have closed the dialog, so cancel is called only when one is still open.
    // The 30 ms loop then lets queued callbacks and deferred deletion run while the roll still
    // exists.
    ~CanvasRig()
    {
        if (roll.lfoDialogs.getDialog() != nullptr)
            roll.lfoDialogs.cancelOpenDialog();
        runMessageLoopFor (30);
    }

    // The canvas's top-left corner in roll coordinates, plus the canvas-local pixel position from
    // toPixels, gives a point that the roll's mouse can aim at.
    juce::Point<float> at (double t, double v) const
    {
        return roll.getLocalArea (canvas, canvas->getLocalBounds()).getTopLeft().toFloat() + canvas->toPixels (t, v);
    }

    // The end of a handle of point i, offset (dt, dv) from it, in roll coordinates.
    juce::Point<float> handleEnd (int i, double dt, double dv) const
    {
        // Time offsets scale by the full canvas width. Value offsets scale by 90% of the height
        // over the value range and are negated because screen y grows downward. For example, with
        // a height of 200 and a range of -1..1 the scale is 90 px per unit, so dv 0.5 ends 45 px
        // above the point.
        const auto& p = canvas->getPoints()[(size_t) i];
        const auto scale = 0.9f * (float) canvas->getHeight() / (float) (canvas->maxValue - canvas->minValue);
        return at (p.t, p.v) + juce::Point<float> ((float) canvas->getWidth() * (float) dt, -(float) dv * scale);
    }

    // Where the padlock is once the canvas has painted its present points.
    juce::Point<float> padlock()
    {
        // The padlock box sits 16×16 just above the first point, 18 px up from its pixel. The box
        // is only updated when the canvas paints, so the method repaints and then waits up to 3 s
        // for the box to reach that spot.
        const auto& first = canvas->getPoints().front();
        const auto corner = canvas->toPixels (first.t, first.v);
        const juce::Rectangle<float> expected (corner.x, corner.y - 18.0f, 16.0f, 16.0f);
        canvas->repaint();
        EXPECT_TRUE (waitFor ([&] { return canvas->getPadlockBox() == expected; }, 3000));
        return roll.getLocalArea (canvas, canvas->getPadlockBox().toNearestInt()).getCentre().toFloat();
    }

    // The pointer is owned by the open dialog and is valid only while that dialog exists.
    WaveformCanvas* canvas = nullptr;
};

// Builds a point with mirrored handles: the in-handle sits `handle` earlier in time and the
// out-handle `handle` later.
PitchPoint smooth (double t, double v, double handle)
{
    auto p = point (t, v);
    p.hix = -handle;
    p.hox = handle;
    return p;
}
} // namespace

TEST (LfoCanvasMouse, PadlockTiesTheEndsAndPointsStopShortOfNeighboursOrSnap)
{
    CanvasRig rig;
    auto& canvas = *rig.canvas;
    // The test starts untied, with ends of different values, so tying has a value to copy.
    canvas.tiedEnds = false;
    canvas.setPoints ({ point (0.0, 0.0), point (0.5, 0.5), point (1.0, -0.5) });
    const auto lock = rig.padlock();

    // A right press on the padlock is not a toggle.
    rig.mouse.click (lock.x, lock.y, juce::ModifierKeys::rightButtonModifier);
    EXPECT_FALSE (canvas.tiedEnds);

    // A left click toggles the lock.
    rig.mouse.click (lock.x, lock.y);
    EXPECT_TRUE (canvas.tiedEnds);
    EXPECT_DOUBLE_EQ (canvas.getPoints().back().v, 0.0) << "tying copies the first value to the last point";

    // Tied, dragging either end moves both.
    auto end = rig.at (1.0, 0.0);
    // The press lands 1 px left of the last point and moves it 20 px up, which raises its value.
    rig.mouse.drag (end.x - 1.0f, end.y, end.x - 1.0f, end.y - 20.0f);
    EXPECT_GT (canvas.getPoints().back().v, 0.1);
    EXPECT_DOUBLE_EQ (canvas.getPoints().front().v, canvas.getPoints().back().v);

    // The padlock is placed relative to the first point, which has just moved, so its position
    // must be found again before clicking.
    const auto moved = rig.padlock();
    rig.mouse.click (moved.x, moved.y);
    EXPECT_FALSE (canvas.tiedEnds);
    const auto lastV = canvas.getPoints().back().v;
    end = rig.at (0.0, canvas.getPoints().front().v);
    rig.mouse.drag (end.x + 1.0f, end.y, end.x + 1.0f, end.y + 30.0f);
    EXPECT_LT (canvas.getPoints().front().v, lastV);
    EXPECT_DOUBLE_EQ (canvas.getPoints().back().v, lastV) << "untied, the other end stays";

    // With Shift an inner point lands on the grid; it stops 0.005 short of
    // its neighbour.
    auto inner = rig.at (0.5, 0.5);
    // Shift stays held for the whole drag and is released afterwards, so later drags are not
    // snapped.
    rig.mouse.hold (juce::ModifierKeys::shiftModifier);
    rig.mouse.drag (inner.x, inner.y, inner.x - 93.0f, inner.y + 13.0f);
    rig.mouse.hold (0);
    const auto snapped = canvas.getPoints()[1];
    // The value grid spans -1..1 in snapStepsY steps, so 16 steps gives 0.125 per step. Time is
    // checked against sixteenths.
    const double step = 2.0 / canvas.snapStepsY;
    EXPECT_NEAR (snapped.t * 16.0, std::round (snapped.t * 16.0), 1e-9);
    EXPECT_NEAR ((snapped.v + 1.0) / step, std::round ((snapped.v + 1.0) / step), 1e-9);
    // The 93 px move to the left has to carry the point below t 0.4.
    EXPECT_LT (snapped.t, 0.4);
    inner = rig.at (snapped.t, snapped.v);
    // A 400 px move to the left would pass the first point at t 0, but the point halts 0.005 after
    // it.
    rig.mouse.drag (inner.x, inner.y, inner.x - 400.0f, inner.y);
    EXPECT_DOUBLE_EQ (canvas.getPoints()[1].t, 0.005);
}

TEST (LfoCanvasMouse, HandlesAnswerShiftAltAndTheMiddleButton)
{
    CanvasRig rig;
    auto& canvas = *rig.canvas;
    canvas.setPoints ({ point (0.0, 0.0), smooth (0.5, 0.0, 0.05), point (1.0, 0.0) });
    const auto middle = rig.at (0.5, 0.0);
    rig.mouse.click (middle.x, middle.y); // selects without moving
    // The later presses aim at point 1's handle ends, so the test stops here if point 1 is not the
    // one selected.
    ASSERT_EQ (canvas.getSelectedPoint(), 1);

    // Shift, mostly sideways: the handle locks horizontal after 4 px of travel.
    auto grip = rig.handleEnd (1, 0.05, 0.0);
    rig.mouse.hold (juce::ModifierKeys::shiftModifier);
    // The first move (10, -3) passes the 4 px threshold while mostly sideways, and that decides
    // the lock. The second move adds more upward travel, which the lock has to ignore, so hoy
    // stays 0.
    rig.mouse.press (grip.x, grip.y);
    rig.mouse.dragTo (grip.x + 10.0f, grip.y - 3.0f);
    rig.mouse.dragTo (grip.x + 30.0f, grip.y - 8.0f);
    rig.mouse.release (grip.x + 30.0f, grip.y - 8.0f);
    const auto& p = canvas.getPoints()[1];
    EXPECT_DOUBLE_EQ (p.hoy, 0.0);
    // 30 px of rightward travel adds 30 / width in time units to the out-handle.
    EXPECT_NEAR (p.hox, 0.05 + 30.0 / canvas.getWidth(), 0.01);
    EXPECT_DOUBLE_EQ (p.hix, -p.hox) << "unbroken handles mirror";

    // Shift, mostly upwards on the in-handle: vertical lock keeps the
    // smallest time offset.
    grip = rig.handleEnd (1, canvas.getPoints()[1].hix, canvas.getPoints()[1].hiy);
    rig.mouse.drag (grip.x - 2.0f, grip.y, grip.x - 3.0f, grip.y - 25.0f);
    // The vertical lock collapses the in-handle's time offset to -0.001 and does not reach zero.
    EXPECT_DOUBLE_EQ (canvas.getPoints()[1].hix, -0.001);
    EXPECT_GT (canvas.getPoints()[1].hiy, 0.0);
    EXPECT_DOUBLE_EQ (canvas.getPoints()[1].hoy, -canvas.getPoints()[1].hiy);
    rig.mouse.hold (0);

    // Without Shift the handle follows both ways; Alt held during the drag
    // breaks the point, so the other handle stays where it was.
    canvas.setPoints ({ point (0.0, 0.0), smooth (0.5, 0.0, 0.05), point (1.0, 0.0) });
    rig.mouse.click (middle.x, middle.y);
    grip = rig.handleEnd (1, 0.05, 0.0);
    rig.mouse.press (grip.x, grip.y);
    // Here Alt goes down after the button is already pressed, which breaks the point. The next
    // case holds Alt before the press instead.
    rig.mouse.hold (juce::ModifierKeys::altModifier);
    rig.mouse.dragTo (grip.x + 20.0f, grip.y - 15.0f);
    rig.mouse.release (grip.x + 20.0f, grip.y - 15.0f);
    rig.mouse.hold (0);
    EXPECT_TRUE (canvas.getPoints()[1].broken);
    EXPECT_GT (canvas.getPoints()[1].hoy, 0.0);
    // The in-handle keeps its starting offset (-0.05, 0) because the break freed it from
    // mirroring.
    EXPECT_DOUBLE_EQ (canvas.getPoints()[1].hix, -0.05);
    EXPECT_DOUBLE_EQ (canvas.getPoints()[1].hiy, 0.0);

    // A drag begun with Alt and the left button pulls handles like the
    // middle button and never breaks the point.
    canvas.setPoints ({ point (0.0, 0.0), point (0.5, 0.0), point (1.0, 0.0) });
    // Alt is held before the press on point 1, which has no handles. Dragging right and down pulls
    // out an out-handle with a positive time offset and a negative value offset, and the in-handle
    // mirrors it.
    rig.mouse.hold (juce::ModifierKeys::altModifier);
    rig.mouse.drag (middle.x, middle.y, middle.x + 25.0f, middle.y + 10.0f);
    rig.mouse.hold (0);
    EXPECT_FALSE (canvas.getPoints()[1].broken);
    EXPECT_GT (canvas.getPoints()[1].hox, 0.0);
    EXPECT_LT (canvas.getPoints()[1].hoy, 0.0);
    EXPECT_DOUBLE_EQ (canvas.getPoints()[1].hiy, -canvas.getPoints()[1].hoy);
}

TEST (LfoDialogNotices, StartingValuesArriveAfterTheDialogIsShownWithTheValuesOfThatMoment)
{
    // A bare dialog: its start-up notices are queued and still pending while the following checks
    // run.
    LFODialog dialog;
    int previews = 0;
    dialog.onPreview = [&previews] (std::vector<PitchPoint>) { ++previews; };
    EXPECT_EQ (dialog.depthReadout.getText(), "2.0");
    EXPECT_EQ (dialog.shapeCanvas.snapStepsY, 4);
    // The opener changes the depth silently before the notice arrives.
    dialog.depthSlider.setValue (7.5, juce::dontSendNotification);
    // dontSendNotification leaves the preview count unchanged until the queued notices arrive.
    EXPECT_EQ (previews, 0);

    // The notices are delivered through the message loop, and each one runs its slider's handler,
    // which previews.
    ASSERT_TRUE (waitFor ([&] { return previews >= 2; }, 2000));
    runMessageLoopFor (30);
    EXPECT_EQ (previews, 2) << "one run of each slider's handler";
    EXPECT_EQ (dialog.depthReadout.getText(), "7.5");
    // The snap grid follows the depth read at delivery time (7.5), not the 2.0 the dialog started
    // with.
    EXPECT_EQ (dialog.shapeCanvas.snapStepsY, 16);
    EXPECT_EQ (dialog.rateReadout.getText(), "2.00 Hz  (1.00 cy/beat)");
}

TEST (LfoDialogNotices, ANoticeArrivingAfterCancelDoesNotWriteTheLane)
{
    LfoRig rig;
    storeEdit (rig.processor.noteStore).setPressurePoints (rig.noteId, { point (0.0, 0.5), point (1.0, 0.5) });
    rig.roll.refreshFromStore();
    // Records the lane before the dialog opens so it can be compared after the late notices have
    // been delivered.
    const auto lane = rig.note().pressurePoints;

    // Cancel before the message loop has delivered the sliders' notices.
    rig.roll.lfoDialogs.showExpressionLfoDialog (rig.noteId, Lane::pressure, 0, 1);
    // Cancelling straight after opening means the sliders' notices are delivered only after the
    // dialog has been cancelled.
    rig.roll.lfoDialogs.cancelOpenDialog();
    runMessageLoopFor (60);
    EXPECT_TRUE (sameCurve (rig.note().pressurePoints, lane));
}

TEST (LfoDialogLifetime, TheDialogIsDeletedOnlyAfterItsButtonHandlerReturned)
{
    LfoRig rig;
    rig.roll.keyActions.showPitchLfoDialog (rig.noteId, 0, 2);
    // SafePointer becomes null once the dialog is deleted, which is how the test can see the
    // deletion.
    juce::Component::SafePointer<LFODialog> open (&rig.dialog());
    bool aliveInsideApply = false;
    // Wraps the roll's own Apply handler so the dialog's state can be checked just after that
    // handler returns.
    auto apply = open->onApply;
    open->onApply = [&]
    {
        apply();
        // Inside the handler the dialog must still exist but already be hidden.
        aliveInsideApply = open != nullptr && ! open->isVisible();
    };
    rig.clickOn (open->applyButton);
    EXPECT_TRUE (aliveInsideApply);
    EXPECT_EQ (rig.roll.lfoDialogs.getDialog(), nullptr);
    // The deletion happens later, on the message loop.
    EXPECT_TRUE (waitFor ([&] { return open == nullptr; }, 2000));
}

TEST (LfoDialogControls, EachControlRunsItsHandler)
{
    LFODialog dialog;
    dialog.setSegment (0.0, 0.0, 1.0, 0.0);
    int previews = 0, applied = 0, cancelled = 0;
    dialog.onPreview = [&previews] (std::vector<PitchPoint>) { ++previews; };
    dialog.onApply = [&applied] { ++applied; };
    dialog.onCancel = [&cancelled] { ++cancelled; };

    // One row per control. `previews` says whether firing it must raise the preview count, and
    // `check`, when set, tests the resulting state.
    struct Row
    {
        const char* control;
        std::function<void (LFODialog&)> fire;
        bool previews;
        std::function<void (LFODialog&)> check;
    };
    const auto onlyChoice = [] (int choice)
    {
        return [choice] (LFODialog& d)
        {
            EXPECT_EQ (d.getShapeChoice(), choice);
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ (d.shapeButtons[i].selected, i == choice) << i;
        };
    };
    // The rows run in order on one dialog and build on each other. Trill sets 8 cycles and shape
    // 3. The cycles slider then sets 6, which doubles to 3.00 Hz. A speed envelope at 0.5 renders
    // 6 × 0.5 = 3.0 cycles, and the out-of-range text "65" is rejected, leaving 6. Flips clear the
    // shape choice to -1. Apply and Cancel come last so each is counted once.
    const Row rows[] {
        { "triangle", [] (LFODialog& d) { d.shapeButtons[1].onClick(); }, true, onlyChoice (1) },
        { "saw", [] (LFODialog& d) { d.shapeButtons[2].onClick(); }, true, onlyChoice (2) },
        { "square", [] (LFODialog& d) { d.shapeButtons[3].onClick(); }, true,
          [] (LFODialog& d) { EXPECT_EQ (d.shapeCanvas.getPoints().size(), makeSquareShape().size()); } },
        { "flip H", [] (LFODialog& d) { d.flipHButton.onClick(); }, true, onlyChoice (-1) },
        { "sine", [] (LFODialog& d) { d.shapeButtons[0].onClick(); }, true, onlyChoice (0) },
        { "flip V", [] (LFODialog& d) { d.flipVButton.onClick(); }, true, onlyChoice (-1) },
        { "Trill", [] (LFODialog& d) { d.presetBox.setSelectedId (5, juce::sendNotificationSync); }, true,
          [] (LFODialog& d) { EXPECT_DOUBLE_EQ (d.getCycles(), 8.0); EXPECT_EQ (d.getShapeChoice(), 3); } },
        { "cycles slider", [] (LFODialog& d) { d.cyclesSlider.setValue (6.0, juce::sendNotificationSync); }, true,
          [] (LFODialog& d) { EXPECT_EQ (d.rateReadout.getText(), "3.00 Hz  (1.50 cy/beat)"); } },
        { "speed canvas at half", [] (LFODialog& d) { d.speedCanvas.setPoints ({ point (0.0, 0.5), point (1.0, 0.5) }); }, true,
          [] (LFODialog& d) { EXPECT_EQ (d.cyclesReadout.getText(), "3.0") << "the cycles rendered at that speed"; } },
        { "depth env", [] (LFODialog& d) { d.depthCanvas.setPoints ({ point (0.0, 0.0), point (1.0, 1.0) }); }, true, nullptr },
        { "depth slider", [] (LFODialog& d) { d.depthSlider.setValue (2.6, juce::sendNotificationSync); }, true,
          [] (LFODialog& d) { EXPECT_EQ (d.shapeCanvas.snapStepsY, 6); EXPECT_EQ (d.depthReadout.getText(), "2.6"); } },
        { "cycles text out of range", [] (LFODialog& d) { d.cyclesReadout.setText ("65", juce::sendNotificationSync); }, false,
          [] (LFODialog& d) { EXPECT_DOUBLE_EQ (d.getCycles(), 6.0); } },
        { "Apply", [] (LFODialog& d) { d.applyButton.onClick(); }, false, nullptr },
        { "Cancel", [] (LFODialog& d) { d.cancelButton.onClick(); }, false, nullptr },
    };
    for (const auto& row : rows)
    {
        const int before = previews;
        row.fire (dialog);
        EXPECT_EQ (previews > before, row.previews) << row.control;
        if (row.check)
        {
            // Names the row in any failure raised by its check.
            SCOPED_TRACE (row.control);
            row.check (dialog);
        }
    }
    EXPECT_EQ (applied, 1);
    EXPECT_EQ (cancelled, 1);
}

TEST (LfoDialogPresets, RandomGivesATiedShapeWholeCyclesAndFlatEnvelopes)
{
    LFODialog dialog;
    int previews = 0;
    dialog.onPreview = [&previews] (std::vector<PitchPoint>) { ++previews; };
    // The label the Random entry is expected to show.
    const auto randomText = juce::String::fromUTF8 ("\xf0\x9f\x8e\xb2 Random");
    EXPECT_EQ (dialog.presetBox.getItemText (dialog.presetBox.indexOfItemId (LFODialog::randomPresetId)), randomText);

    std::set<std::vector<double>> shapes;
    for (int round = 0; round < 20; ++round)
    {
        // Each round unties the ends and sets an uneven depth envelope, so the checks show Random
        // re-tying the ends and resetting the envelope to 1.0.
        dialog.shapeCanvas.tiedEnds = false;
        dialog.depthCanvas.setPoints ({ point (0.0, 0.2), point (1.0, 0.3) });
        dialog.applyPresetChoice (LFODialog::randomPresetId);
        const auto& shape = dialog.shapeCanvas.getPoints();
        ASSERT_GE (shape.size(), 2u);
        EXPECT_TRUE (dialog.shapeCanvas.tiedEnds);
        EXPECT_EQ (dialog.getShapeChoice(), -1);
        EXPECT_DOUBLE_EQ (dialog.getDepth(), 2.0);
        const auto cycles = dialog.getCycles();
        // Random picks a whole number of cycles from 1 to 8.
        EXPECT_TRUE (cycles >= 1.0 && cycles <= 8.0 && std::abs (cycles - std::round (cycles)) < 1e-9) << cycles;
        EXPECT_EQ (dialog.depthCanvas.getPoints().front().v, 1.0);
        std::vector<double> values;
        for (size_t i = 0; i < shape.size(); ++i)
        {
            EXPECT_TRUE (shape[i].v >= -1.0 && shape[i].v <= 1.0);
            if (i > 0)
            {
                EXPECT_GE (shape[i].t, shape[i - 1].t);
            }
            values.push_back (shape[i].v);
        }
        EXPECT_DOUBLE_EQ (shape.front().t, 0.0);
        EXPECT_DOUBLE_EQ (shape.back().t, 1.0);
        shapes.insert (values);
    }
    // Across the 20 rounds at least two different value sequences must appear.
    EXPECT_GT (shapes.size(), 1u) << "Random twice gives different shapes";
    // The previews across the rounds add up to more than 20.
    EXPECT_GT (previews, 20);
}
