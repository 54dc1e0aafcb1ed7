/*
 * Tests the simplify dialog against a real piano roll. A fixture builds a processor and roll
 * holding two selected notes: one with a 12-point zigzag pitch curve and one with 2 points. Each
 * test opens the dialog through the roll's dialog launchers or Ctrl+Q, moves its slider, and
 * presses Cancel or Apply with a simulated mouse. It then compares the store's curves point by
 * point and counts undo steps. The cases cover previews taken from the curve as it was at opening,
 * Apply as a single undo step, when the dialog refuses to open, lane simplification, edits or undo
 * that end the dialog, and which curve Ctrl+Q picks.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/generators/SimplifyDialog.h"
#include "gui/RollMouse.h"
#include "gui/WaitFor.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/RollTestSketch.h"
#include "pianoroll/RollTypes.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "support/StoreEdit.h"

using rollTestSketch::centreOf;
using rollTestSketch::rowHeight;
using rollTestSketch::xOf;

namespace
{
// A zigzag of `count` points over the note, 0 and 1 semitone by turns.
std::vector<PitchPoint> zigzag (int count)
{
    // For count 12 this gives t = 0, 1/11, 2/11 … 1 with v = 0, 1, 0, 1 …; count must be at least
    // 2 so that count - 1 is not zero.
    std::vector<PitchPoint> points;
    for (int k = 0; k < count; ++k)
        points.push_back ({ (double) k / (count - 1), (double) (k % 2) });
    return points;
}

// Compares time, value and all four handle coordinates by exact equality, so a preview that
// restores a curve must give back identical doubles, not merely close ones.
bool samePoints (const std::vector<PitchPoint>& a, const std::vector<PitchPoint>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].t != b[i].t || a[i].v != b[i].v || a[i].hix != b[i].hix || a[i].hiy != b[i].hiy
            || a[i].hox != b[i].hox || a[i].hoy != b[i].hoy)
            return false;
    return true;
}

// The real roll in a window of its own, with a dense curved note and a
// plain two-point one, both selected.
struct SimplifyRoll
{
    SimplifyRoll()
    {
        roll.processor = &processor;
        roll.output = &processor.output;
        roll.setSize (1000, 650);
        roll.model.panels.quickStartOpen = false;
        roll.stopTimer();
        // The note starts at 2.0 and lasts 4.0 in the units xOf takes, which the drag test relies
        // on to place a curve point.
        dense = storeEdit (processor.noteStore).createNote (60, 2.0, 4.0);
        storeEdit (processor.noteStore).setPitchPoints (dense, zigzag (12));
        plain = storeEdit (processor.noteStore).createNote (64, 8.0, 2.0);
        storeEdit (processor.noteStore).setPitchPoints (plain, zigzag (2));
        // The roll reads the store only on refresh, so the two notes and their curves exist in its
        // model only after this.
        roll.refreshFromStore();
        roll.model.selection.selectedNotes = { dense, plain };
    }

    std::vector<PitchPoint> pointsOf (int id) { return processor.noteStore.findNote (id)->pitchPoints; }
    std::vector<PitchPoint> pressureOf (int id) { return processor.noteStore.findNote (id)->pressurePoints; }
    size_t undoSteps() { return processor.noteStore.getUndoStepCount(); }
    SimplifyDialog* dialog() { return roll.simplifyDialog.getDialog(); }
    // Synchronous notification makes the dialog write its preview into the store before this
    // returns, so the caller can read the result at once.
    void setPoints (int n) { dialog()->getSlider().setValue (n, juce::sendNotificationSync); }
    // A real click on one of the dialog's buttons.
    void click (juce::Component& button)
    {
        // RollMouse works in the roll's coordinates, so the button's centre is mapped up from the
        // dialog.
        const auto centre = roll.getLocalPoint (&button, button.getLocalBounds().getCentre()).toFloat();
        mouse.click (centre.x, centre.y);
    }
    // Opens on the selection and lets the slider's first change arrive.
    void open()
    {
        roll.dialogs.simplifySelectedNotes();
        runMessageLoopFor (30);
    }

    NoctavelleAudioProcessor processor;
    PianoRollEditor roll { processor.noteStore };
    RollMouse mouse { roll };
    int dense = -1, plain = -1;
};
} // namespace

TEST (SimplifyDialog, EachSliderMovePreviewsFromTheCurvesAtOpeningAndCancelPutsThemBack)
{
    SimplifyRoll r;
    const auto before = r.pointsOf (r.dense);
    const auto steps = r.undoSteps();
    r.open();
    ASSERT_NE (r.dialog(), nullptr);
    // Opening records one undo step straight away; later slider moves add none.
    EXPECT_EQ (r.undoSteps(), steps + 1);
    // 14 = the dense note's 12 points plus the plain note's 2.
    EXPECT_EQ (r.dialog()->getSummary(), "14 points across 2 notes");
    EXPECT_EQ (r.dialog()->getSlider().getMaximum(), 12.0);
    // The slider starts below its maximum of 12, so the store already holds a coarser preview
    // right after opening.
    EXPECT_EQ (r.dialog()->getSlider().getValue(), 8.0);
    EXPECT_FALSE (samePoints (r.pointsOf (r.dense), before)) << "the preview is in the store";
    // A two-point curve cannot be reduced, so the plain note stays exactly as it was.
    EXPECT_TRUE (samePoints (r.pointsOf (r.plain), zigzag (2)));

    r.setPoints (3);
    const auto coarse = r.pointsOf (r.dense);
    r.setPoints (12);
    EXPECT_TRUE (samePoints (r.pointsOf (r.dense), before)) << "the maximum gives back every point";
    r.setPoints (3);
    // Setting 3, then 12, then 3 again reproduces the first result, showing each move simplifies
    // the curve saved at opening.
    EXPECT_TRUE (samePoints (r.pointsOf (r.dense), coarse)) << "from the kept curve, not the last preview";

    r.click (r.dialog()->getCancelButton());
    EXPECT_EQ (r.dialog(), nullptr);
    EXPECT_TRUE (samePoints (r.pointsOf (r.dense), before));
    // Cancel restores the curve without adding a step, so the one undo below leaves it unchanged.
    EXPECT_EQ (r.undoSteps(), steps + 1);
    r.processor.noteStore.undo();
    EXPECT_TRUE (samePoints (r.pointsOf (r.dense), before));
}

TEST (SimplifyDialog, ApplyKeepsThePreviewAsOneUndoStep)
{
    SimplifyRoll r;
    const auto before = r.pointsOf (r.dense);
    const auto steps = r.undoSteps();
    r.open();
    r.setPoints (3);
    const auto coarse = r.pointsOf (r.dense);
    r.click (r.dialog()->getApplyButton());
    EXPECT_EQ (r.dialog(), nullptr);
    // Lets anything Apply posted run before the store is checked.
    runMessageLoopFor (30);
    EXPECT_TRUE (samePoints (r.pointsOf (r.dense), coarse));
    EXPECT_EQ (r.undoSteps(), steps + 1);
    r.processor.noteStore.undo();
    EXPECT_TRUE (samePoints (r.pointsOf (r.dense), before));
}

TEST (SimplifyDialog, OpensOnlyOnSelectedCurvesWithMoreThanTwoPoints)
{
    SimplifyRoll r;
    const auto steps = r.undoSteps();
    r.roll.model.selection.selectedNotes = { r.plain };
    r.roll.dialogs.simplifySelectedNotes();
    EXPECT_EQ (r.dialog(), nullptr);
    // The focus note alone is no selection.
    r.roll.model.selection.selectedNotes.clear();
    r.roll.model.selection.focusNoteId = r.dense;
    r.roll.dialogs.simplifySelectedNotes();
    EXPECT_EQ (r.dialog(), nullptr);
    // The lane launcher does nothing on the Velocity tab.
    r.roll.model.lane.expressionLane = ExpressionTab::velocity();
    r.roll.dialogs.simplifyExpressionLane();
    EXPECT_EQ (r.dialog(), nullptr);
    // Refused launches leave the undo history untouched.
    EXPECT_EQ (r.undoSteps(), steps);
}

TEST (SimplifyDialog, ALaneIsCutToStraightSegmentsOfItsOwnPointsForTheFocusNote)
{
    SimplifyRoll r;
    std::vector<PitchPoint> pressure;
    for (int k = 0; k < 10; ++k)
        pressure.push_back ({ k / 9.0, k % 3 == 0 ? 0.2 : 0.9, 0.01, 0.1, 0.01, 0.1 });
    storeEdit (r.processor.noteStore).setPressurePoints (r.dense, pressure);
    r.roll.refreshFromStore();
    r.roll.model.selection.selectedNotes.clear();
    r.roll.model.selection.focusNoteId = r.dense;
    r.roll.model.lane.expressionLane = Lane::pressure;

    r.roll.dialogs.simplifyExpressionLane();
    runMessageLoopFor (30);
    ASSERT_NE (r.dialog(), nullptr);
    EXPECT_EQ (r.dialog()->getSummary(), "10 points on 1 note");
    r.setPoints (4);
    const auto cut = r.pressureOf (r.dense);
    ASSERT_LE (cut.size(), 4u);
    ASSERT_GE (cut.size(), 2u);
    for (const auto& p : cut)
    {
        EXPECT_FALSE (p.hasHandles());
        // Each kept point matches an original point's time and value exactly: the cut chooses
        // among existing points rather than fitting new ones.
        EXPECT_TRUE (std::any_of (pressure.begin(), pressure.end(), [&] (const PitchPoint& q) { return q.t == p.t && q.v == p.v; }));
    }
    EXPECT_TRUE (samePoints (r.pointsOf (r.dense), zigzag (12))) << "the pitch curve is not the lane's";
    r.click (r.dialog()->getCancelButton());
    EXPECT_TRUE (samePoints (r.pressureOf (r.dense), pressure));
}

TEST (SimplifyDialog, AnEditToAHeldCurveEndsTheDialogAsAppliedSoNoLaterMoveOrCancelOverwritesIt)
{
    SimplifyRoll r;
    r.open();
    // At the maximum the dense curve is back to every original point, so the drag below hits a
    // known point.
    r.setPoints (12);
    ASSERT_TRUE (samePoints (r.pointsOf (r.dense), zigzag (12)));
    // SafePointer becomes null if the dialog is deleted, which the guarded calls further down
    // depend on.
    juce::Component::SafePointer<SimplifyDialog> dialog (r.dialog());
    ASSERT_NE (dialog.getComponent(), nullptr);
    juce::Component::SafePointer<juce::Component> cancel (&dialog->getCancelButton());
    // Cancel's position is taken now, while the dialog still exists to map it.
    const auto cancelAt = r.roll.getLocalPoint (cancel.getComponent(), cancel->getLocalBounds().getCentre()).toFloat();

    r.roll.model.selection.selectedNotes = { r.dense };
    // The Pencil drags the dense note's second point (1 semitone up at t 1/11) two rows up.
    const auto x = xOf (2.0 + 4.0 / 11.0);
    // One row above pitch 60's centre is where point 1, at v = 1 semitone, sits.
    const auto y = centreOf (60) - rowHeight;
    r.mouse.press (x, y);
    r.mouse.dragTo (x, y - 2.0f * rowHeight);
    r.mouse.release (x, y - 2.0f * rowHeight);
    const auto edited = r.pointsOf (r.dense);
    ASSERT_EQ (edited.size(), 12u);
    // Dragging two rows up from v = 1 puts the point above 2.
    EXPECT_GT (edited[1].v, 2.0) << "the drag moved the point";
    EXPECT_EQ (r.dialog(), nullptr) << "the edit ended the dialog";
    EXPECT_TRUE (r.roll.model.toast.active) << "a toast says why";

    // A late slider change or Cancel press of the closed dialog writes nothing.
    if (dialog != nullptr)
        dialog->getSlider().setValue (3, juce::sendNotificationSync);
    if (cancel != nullptr && cancel->isShowing())
        r.mouse.click (cancelAt.x, cancelAt.y);
    runMessageLoopFor (30);
    EXPECT_TRUE (samePoints (r.pointsOf (r.dense), edited));
}

TEST (SimplifyDialog, AnUndoWhileOpenIsNotUndoneByTheNextSliderMove)
{
    SimplifyRoll r;
    r.open();
    juce::Component::SafePointer<SimplifyDialog> dialog (r.dialog());
    ASSERT_NE (dialog.getComponent(), nullptr);
    // This undo removes the opening step, taking the dense note back to its full zigzag.
    r.processor.noteStore.undo();
    r.roll.refreshFromStore();
    EXPECT_EQ (r.dialog(), nullptr);
    // The dialog has left the roll but the object still lives, so a slider change can still reach
    // it.
    ASSERT_NE (dialog.getComponent(), nullptr) << "deleted on a later turn";
    dialog->getSlider().setValue (3, juce::sendNotificationSync);
    // The orphaned dialog's move writes nothing over the undone state.
    EXPECT_TRUE (samePoints (r.pointsOf (r.dense), zigzag (12)));
}

TEST (SimplifyDialog, CtrlQOpensItOnTheVelocityTabForPitchAndOnACurveTabForThatLane)
{
    SimplifyRoll r;
    std::vector<PitchPoint> slide;
    for (int k = 0; k < 6; ++k)
        slide.push_back ({ k / 5.0, k % 2 == 0 ? 0.3 : 0.7 });
    storeEdit (r.processor.noteStore).setSlidePoints (r.dense, slide);
    r.roll.refreshFromStore();
    const juce::KeyPress ctrlQ ('q', juce::ModifierKeys::ctrlModifier, 0);

    r.roll.model.lane.expressionLane = ExpressionTab::velocity();
    ASSERT_TRUE (r.roll.keyPressed (ctrlQ));
    ASSERT_NE (r.dialog(), nullptr);
    // On the Velocity tab Ctrl+Q simplifies the pitch curves of the whole selection.
    EXPECT_EQ (r.dialog()->getSummary(), "14 points across 2 notes");
    r.click (r.dialog()->getCancelButton());

    r.roll.model.lane.expressionLane = Lane::slide;
    ASSERT_TRUE (r.roll.keyPressed (ctrlQ));
    ASSERT_NE (r.dialog(), nullptr);
    // On the Slide tab only the dense note has slide points, so the count is its 6.
    EXPECT_EQ (r.dialog()->getSummary(), "6 points on 1 note");
    r.click (r.dialog()->getCancelButton());
    EXPECT_EQ (r.dialog(), nullptr);
}
