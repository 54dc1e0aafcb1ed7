/*
 * Covers the menu for a stored LFO item (Edit, Bake to Points, Delete) and how each choice works
 * with undo. Result ids 1, 2 and 3 go to `handlePitchLfoMenuResult` or
 * `handleExpressionLfoMenuResult` along with the item's index. `StoredLfoRig` starts from a pitch
 * LFO applied through the dialog and keeps a copy to compare against. Further tests open the menu
 * with a real right click on the drawn curve. `ReversedLfoRig` builds a reversed LFO on a full
 * editor to check that editing keeps the phase the reversed item starts at.
 */
#include <gtest/gtest.h>

#include "engine/CurveEvaluation.h"
#include "engine/NoteMirror.h"
#include "generators/GeneratorCurves.h"
#include "generators/LfoRenderer.h"
#include "gui/CreatedEditorRig.h"
#include "gui/LfoRig.h"
#include "gui/OpenMenus.h"
#include "gui/WaitFor.h"
#include "settings/AppSettings.h"
#include "support/StoreEdit.h"

using namespace lfotest;

namespace
{
// A rig whose note carries one pitch LFO applied through the dialog with
// depth 3 and 6 cycles.
struct StoredLfoRig : LfoRig
{
    // Applies the LFO through the dialog, refreshes the roll and keeps a copy of the stored item;
    // the loop then lets the closed dialog's deletion run.
    StoredLfoRig()
    {
        roll.keyActions.showPitchLfoDialog (noteId, 0, 2);
        dialog().cyclesSlider.setValue (6.0, juce::sendNotificationSync);
        dialog().depthSlider.setValue (3.0, juce::sendNotificationSync);
        clickOn (dialog().applyButton);
        roll.refreshFromStore();
        stored = note().pitchLfos.at (0);
        runMessageLoopFor (30);
    }

    // Cancels any dialog a test left open before the rig is torn down.
    ~StoredLfoRig()
    {
        roll.lfoDialogs.cancelOpenDialog();
        runMessageLoopFor (30);
    }

    bool sameItem (const PitchLfo& item) const
    {
        // Compares depth and cycles exactly and the generated points with `sameCurve`; the shape
        // and envelopes are not compared.
        return item.dp == stored.dp && item.cy == stored.cy && sameCurve (item.GP, stored.GP);
    }

    PitchLfo stored;
};
} // namespace

TEST (LfoItemMenu, EditReopensWithTheItemsSettingsAndApplyIsOneUndoStep)
{
    // The second case moves the note's points off the item's span, so the
    // opening finds no item by time and the menu's index alone names it.
    for (const bool pointsMoved : { false, true })
    {
        SCOPED_TRACE (pointsMoved ? "points moved" : "points at the span");
        StoredLfoRig rig;
        if (pointsMoved)
        {
            // The new points start at 0.02 and end at 0.97, so no item span matches them by time.
            storeEdit (rig.processor.noteStore).setPitchPoints (rig.noteId, { point (0.02, 0.0), point (0.5, 1.0), point (0.97, 0.0) });
            rig.roll.refreshFromStore();
        }
        const auto curve = rig.note().pitchPoints;
        const auto steps = rig.processor.noteStore.getUndoStepCount();

        // Result 1 is Edit, for item index 0.
        rig.roll.lfoDialogs.handlePitchLfoMenuResult (1, rig.noteId, 0);
        ASSERT_NE (rig.roll.lfoDialogs.getDialog(), nullptr);
        EXPECT_DOUBLE_EQ (rig.dialog().getDepth(), 3.0);
        EXPECT_DOUBLE_EQ (rig.dialog().getCycles(), 6.0);
        // The depth readout shows one decimal place.
        EXPECT_EQ (rig.dialog().depthReadout.getText(), "3.0");

        rig.dialog().depthSlider.setValue (5.0, juce::sendNotificationSync);
        rig.clickOn (rig.dialog().applyButton);
        ASSERT_EQ (rig.note().pitchLfos.size(), 1u) << "the edited item is replaced, not doubled";
        EXPECT_DOUBLE_EQ (rig.note().pitchLfos.front().dp, 5.0);
        EXPECT_TRUE (sameCurve (rig.note().pitchPoints, curve));
        EXPECT_EQ (rig.processor.noteStore.getUndoStepCount(), steps + 1);

        // Undo restores the original item together with its generated points, not a copy without
        // them.
        rig.processor.noteStore.undo();
        ASSERT_EQ (rig.note().pitchLfos.size(), 1u);
        EXPECT_TRUE (rig.sameItem (rig.note().pitchLfos.front())) << "Undo brings back the item with its generated points";
        EXPECT_TRUE (sameCurve (rig.note().pitchPoints, curve));
    }
}

TEST (LfoItemMenu, EditThenCancelGivesTheItemBackAndBakeAndDeleteAreOneStepEach)
{
    StoredLfoRig rig;
    const auto curve = rig.note().pitchPoints;
    rig.roll.lfoDialogs.handlePitchLfoMenuResult (1, rig.noteId, 0);
    EXPECT_TRUE (rig.note().pitchLfos.at (0).GP.empty()) << "inert while edited";
    // The depth changed in the dialog must not survive a Cancel.
    rig.dialog().depthSlider.setValue (9.0, juce::sendNotificationSync);
    rig.clickOn (rig.dialog().cancelButton);
    EXPECT_TRUE (rig.sameItem (rig.note().pitchLfos.at (0)));
    EXPECT_TRUE (sameCurve (rig.note().pitchPoints, curve));

    // Bake (2) writes the LFO into the curve, so the note gains points; Delete (3) drops the LFO
    // and leaves the curve as it was.
    struct Case { int result; bool curveTakesPoints; };
    for (const auto c : { Case { 2, true }, Case { 3, false } })
    {
        const auto steps = rig.processor.noteStore.getUndoStepCount();
        rig.roll.lfoDialogs.handlePitchLfoMenuResult (c.result, rig.noteId, 0);
        EXPECT_TRUE (rig.note().pitchLfos.empty()) << c.result;
        EXPECT_EQ (rig.note().pitchPoints.size() > curve.size(), c.curveTakesPoints) << c.result;
        EXPECT_EQ (rig.roll.notes.front().pitchLfos.size(), 0u) << "the roll shows it at once";
        EXPECT_EQ (rig.processor.noteStore.getUndoStepCount(), steps + 1);
        // Undo brings the item back; the refresh makes the next case start from the store.
        rig.processor.noteStore.undo();
        ASSERT_EQ (rig.note().pitchLfos.size(), 1u);
        EXPECT_TRUE (sameCurve (rig.note().pitchPoints, curve));
        rig.roll.refreshFromStore();
    }

    // A dismissed menu and an index that names nothing change nothing.
    const auto steps = rig.processor.noteStore.getUndoStepCount();
    // Result 0 is a dismissed menu; indices 4 and -1 name no item.
    for (const auto& [result, index] : { std::pair { 0, 0 }, { 1, 4 }, { 2, 4 }, { 3, -1 } })
        rig.roll.lfoDialogs.handlePitchLfoMenuResult (result, rig.noteId, index);
    EXPECT_EQ (rig.roll.lfoDialogs.getDialog(), nullptr);
    EXPECT_EQ (rig.processor.noteStore.getUndoStepCount(), steps);
    EXPECT_TRUE (rig.sameItem (rig.note().pitchLfos.at (0)));
}

TEST (LfoItemMenu, ShowsTheThreeItemsAtThePointAndAnsweringLaterWithTheEditorGoneIsSafe)
{
    // The menu's ids match the results handled above, with a separator between Bake and Delete.
    const auto items = RollLfoDialogs::lfoItemMenu();
    ASSERT_EQ (items.size(), 4u);
    EXPECT_EQ (items[0].text, "Edit LFO");
    EXPECT_EQ (items[1].text, "Bake LFO to Points");
    EXPECT_TRUE (items[2].separator);
    EXPECT_EQ (items[3].text, "Delete LFO");
    EXPECT_EQ (items[3].id, 3);

    StoredLfoRig rig;
    // The menu opens at a screen position inside the roll.
    const auto corner = rig.roll.localPointToGlobal (juce::Point<int> (200, 200));
    rig.roll.dialogs.showPitchLfoMenu (rig.noteId, 0, corner.x, corner.y);
    // `dismissAllActiveMenus` returns true only once the menu is open and has been dismissed,
    // which ends the wait.
    EXPECT_TRUE (waitFor ([] { return juce::PopupMenu::dismissAllActiveMenus(); }, 3000));
    // Lets the dismissed menu's result arrive; it must not change the item or open a dialog.
    runMessageLoopFor (50);
    EXPECT_TRUE (rig.sameItem (rig.note().pitchLfos.at (0))) << "a dismissed menu changes nothing";
    EXPECT_EQ (rig.roll.lfoDialogs.getDialog(), nullptr);
}

TEST (LfoItemMenu, EditOnALaneItemTakesItOutWhileOpenAndApplyOrCancelKeepsUndoWhole)
{
    LfoRig rig;
    storeEdit (rig.processor.noteStore).setPressurePoints (rig.noteId, { point (0.0, 0.5), point (0.5, 0.5), point (1.0, 0.5) });
    rig.roll.refreshFromStore();
    rig.roll.lfoDialogs.showExpressionLfoDialog (rig.noteId, Lane::pressure, 0, 2);
    rig.clickOn (rig.dialog().applyButton);
    runMessageLoopFor (30);
    const auto stored = rig.note().exprLfos.at (0);
    const auto lane = rig.note().pressurePoints;

    // Cancel: the item comes back exactly as it was.
    rig.roll.lfoDialogs.handleExpressionLfoMenuResult (1, rig.noteId, 0);
    ASSERT_NE (rig.roll.lfoDialogs.getDialog(), nullptr);
    EXPECT_TRUE (rig.note().exprLfos.empty()) << "absent from the note while edited";
    EXPECT_DOUBLE_EQ (rig.dialog().getDepth(), stored.dp);
    rig.dialog().depthSlider.setValue (4.0, juce::sendNotificationSync);
    rig.clickOn (rig.dialog().cancelButton);
    ASSERT_EQ (rig.note().exprLfos.size(), 1u);
    EXPECT_TRUE (sameCurve (rig.note().exprLfos.front().EAP, stored.EAP));
    EXPECT_TRUE (sameCurve (rig.note().pressurePoints, lane));
    runMessageLoopFor (30);

    // Stored anchors that no longer fit the lane are found by time; Apply
    // replaces the item and one Undo brings back the item as it was.
    auto stale = stored;
    // Anchor 99 lies past the lane's three points, so the item has to be found by its time span
    // instead.
    stale.ai1 = 99;
    storeEdit (rig.processor.noteStore).replaceExprLfo (rig.noteId, 0, stale);
    const auto steps = rig.processor.noteStore.getUndoStepCount();
    rig.roll.lfoDialogs.handleExpressionLfoMenuResult (1, rig.noteId, 0);
    ASSERT_NE (rig.roll.lfoDialogs.getDialog(), nullptr);
    rig.dialog().depthSlider.setValue (4.0, juce::sendNotificationSync);
    rig.clickOn (rig.dialog().applyButton);
    ASSERT_EQ (rig.note().exprLfos.size(), 1u);
    EXPECT_DOUBLE_EQ (rig.note().exprLfos.front().dp, 4.0);
    // Apply stores fresh anchors (0 and 2) found from the span.
    EXPECT_EQ (rig.note().exprLfos.front().ai0, 0);
    EXPECT_EQ (rig.note().exprLfos.front().ai1, 2);
    EXPECT_EQ (rig.processor.noteStore.getUndoStepCount(), steps + 1);
    rig.processor.noteStore.undo();
    ASSERT_EQ (rig.note().exprLfos.size(), 1u);
    EXPECT_DOUBLE_EQ (rig.note().exprLfos.front().dp, stored.dp);
    // Undo returns the item exactly as it was, stale anchor included.
    EXPECT_EQ (rig.note().exprLfos.front().ai1, 99);
    EXPECT_TRUE (sameCurve (rig.note().exprLfos.front().EAP, stored.EAP));
    EXPECT_TRUE (sameCurve (rig.note().pressurePoints, lane));
    runMessageLoopFor (30);
}

TEST (LfoItemMenu, ARightClickOnAPitchLfoOpensTheNotesMenuWithTheLfoItemsFirst)
{
    // The current right-click mode is saved and restored at the end; the test runs with mode 0.
    const auto mode = getAppSettings().getRightClickMode();
    getAppSettings().setRightClickMode (0);
    StoredLfoRig rig;

    // On the drawn curve a quarter of the way in, inside the item's span.
    const auto& shown = rig.roll.notes.front();
    const auto beat = 1.0;
    const auto x = rig.roll.beatToX (beat);
    // The row centre for pitch 60, raised by the note's pitch offset in rows, puts the click on
    // the drawn curve.
    const auto y = rig.roll.pitchToY (60) + rig.roll.getRowHeight() / 2.0f
                   - (float) shown.pitchOffsetAtBeat (beat) * rig.roll.getRowHeight();
    rig.mouse.click (x, y, juce::ModifierKeys::rightButtonModifier);
    // The menu opens asynchronously, so the test waits until it has items.
    ASSERT_TRUE (waitFor ([] { return ! openmenus::itemTexts().isEmpty(); }, 3000));
    const auto items = openmenus::itemTexts();
    ASSERT_GE (items.size(), 4);
    EXPECT_EQ (items[0], "Edit LFO...");
    EXPECT_EQ (items[1], "Bake LFO to Points");
    EXPECT_EQ (items[2], "Delete LFO");
    EXPECT_TRUE (items[3].startsWith ("LFO...")) << "the note's own items follow";

    // Choosing the item from the real menu opens the dialog with the stored depth and cycles.
    ASSERT_TRUE (openmenus::choose ("Edit LFO..."));
    ASSERT_TRUE (waitFor ([&] { return rig.roll.lfoDialogs.getDialog() != nullptr; }, 3000));
    EXPECT_DOUBLE_EQ (rig.dialog().getDepth(), 3.0);
    EXPECT_DOUBLE_EQ (rig.dialog().getCycles(), 6.0);
    getAppSettings().setRightClickMode (mode);
}

namespace
{
// The note's pitch offset, LFOs included, at 200 beats across it.
std::vector<double> pitchCurveOf (const NoteData& note)
{
    // Samples 201 evenly spaced beats from the note's start to its end, inclusive.
    std::vector<double> offsets;
    for (int i = 0; i <= 200; ++i)
        offsets.push_back (note.pitchOffsetAtBeat (note.startBeat + note.lengthBeats * i / 200.0));
    return offsets;
}

double largestGap (const std::vector<double>& a, const std::vector<double>& b)
{
    // Compares only as many samples as the shorter vector holds.
    double gap = 0.0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        gap = std::max (gap, std::abs (a[i] - b[i]));
    return gap;
}

// The editor from createEditor with one note carrying a reversed pitch LFO
// of 2.5 sine cycles, which starts half-way into its cycle.
struct ReversedLfoRig : CreatedEditorRig
{
    // Builds the LFO directly (a sine shape, flat envelopes, points rendered against a flat
    // curve), reverses a copy of the note and writes the reversed curve and LFO back to the store.
    ReversedLfoRig()
    {
        getAppSettings().setRightClickMode (0);
        id = addNote (60, 1.0, 4.0);
        const std::vector<PitchPoint> flat { point (0.0, 0.0), point (1.0, 0.0) };
        PitchLfo lfo;
        lfo.cy = 2.5;
        lfo.dp = 3.0;
        lfo.SP = makeSineShape();
        lfo.DP = lfo.EP = makeFlatEnvelope();
        lfo.GP = renderLfoPoints (lfo, [flat] (double t) { return evaluatePitchCurve (flat, t); });
        std::vector<NoteData> group { note() };
        group[0].pitchPoints = flat;
        group[0].pitchLfos = { lfo };
        reverseNotes (group);
        reversed = group[0].pitchLfos.at (0);
        storeEdit (processor.noteStore).setPitchPoints (id, group[0].pitchPoints);
        storeEdit (processor.noteStore).setPitchLfo (id, reversed);
        roll().refreshFromStore();
    }

    NoteData note()
    {
        // Looks the note up by id in a fresh copy of the store; a missing note fails the test and
        // returns an empty note.
        for (const auto& n : processor.noteStore.copyNotes())
            if (n.id == id)
                return n;
        ADD_FAILURE() << "no note";
        return {};
    }

    // A right-click on the drawn curve a quarter into the note, then the
    // menu's "Edit LFO...".
    void editLfo()
    {
        const auto shown = note();
        const auto beat = shown.startBeat + 1.0;
        auto& r = roll();
        const auto y = r.pitchToY (60) + r.getRowHeight() / 2.0f - (float) shown.pitchOffsetAtBeat (beat) * r.getRowHeight();
        const auto at = fromRoll (r.beatToX (beat), y);
        mouse->pause();
        mouse->click (at.x, at.y, true);
        // `choose` is retried inside the wait until the menu is open.
        ASSERT_TRUE (waitFor ([] { return openmenus::choose ("Edit LFO..."); }, 3000));
        ASSERT_TRUE (waitFor ([&] { return r.lfoDialogs.getDialog() != nullptr; }, 3000));
    }

    void clickApply()
    {
        auto& apply = roll().lfoDialogs.getDialog()->applyButton;
        // The Apply button's centre in the editor's coordinates, which the editor rig's mouse
        // uses.
        const auto at = editor->getLocalArea (&apply, apply.getLocalBounds()).getCentre().toFloat();
        mouse->pause();
        mouse->click (at.x, at.y);
        // Apply closes the dialog at once.
        ASSERT_EQ (roll().lfoDialogs.getDialog(), nullptr);
        runMessageLoopFor (30);   // the posted deletion
    }

    int id = -1;
    PitchLfo reversed;
};
} // namespace

// "Edit LFO..." then Apply with nothing changed leaves a reversed LFO as it
// sounded; a changed depth still starts the LFO where the reversed one does.
TEST (LfoItemMenu, EditingAReversedLfoKeepsThePhaseItStartsAt)
{
    ReversedLfoRig rig;
    // With 2.5 cycles, the reversed LFO starts about half-way into its cycle.
    ASSERT_GT (rig.reversed.startPhase, 0.4);
    const auto before = pitchCurveOf (rig.note());

    rig.editLfo();
    // Opening the dialog previews exactly the curve the reversed LFO already had.
    EXPECT_LT (largestGap (pitchCurveOf (rig.note()), before), 1.0e-9) << "the dialog's preview";
    rig.clickApply();
    ASSERT_EQ (rig.note().pitchLfos.size(), 1u);
    EXPECT_LT (largestGap (pitchCurveOf (rig.note()), before), 1.0e-9) << "after Apply";

    rig.editLfo();
    // Halving the depth from 3 to 1.5 makes the LFO render afresh.
    rig.roll().lfoDialogs.getDialog()->depthSlider.setValue (1.5, juce::sendNotificationSync);
    rig.clickApply();
    // Rendered afresh (its cycle joins drawn anew), from the same phase: from
    // phase 0 it would lie up to 1.5 semitones off.
    auto halved = before;
    // The expected curve is every sample of the original halved, since the note's own curve is
    // flat.
    for (auto& v : halved)
        v /= 2.0;
    EXPECT_LT (largestGap (pitchCurveOf (rig.note()), halved), 0.1) << "half the depth, the same phase";
}

// The same on an expression lane: Apply with nothing changed keeps the
// reversed item's own points, and its phase stays with it.
TEST (LfoItemMenu, EditingAReversedLaneLfoKeepsItsPoints)
{
    LfoRig rig;
    // Anchors 0 and 1 span the whole flat lane; the LFO is applied with 2.5 cycles so that
    // reversing shifts its phase.
    storeEdit (rig.processor.noteStore).setPressurePoints (rig.noteId, { point (0.0, 0.5), point (1.0, 0.5) });
    rig.roll.refreshFromStore();
    rig.roll.lfoDialogs.showExpressionLfoDialog (rig.noteId, Lane::pressure, 0, 1);
    rig.dialog().cyclesSlider.setValue (2.5, juce::sendNotificationSync);
    rig.clickOn (rig.dialog().applyButton);
    runMessageLoopFor (30);

    // Reverses a copy of the note, then writes the reversed lane points and LFO back to the store.
    std::vector<NoteData> group { rig.note() };
    reverseNotes (group);
    const auto reversed = group[0].exprLfos.at (0);
    ASSERT_GT (reversed.startPhase, 0.4);
    storeEdit (rig.processor.noteStore).setPressurePoints (rig.noteId, group[0].pressurePoints);
    storeEdit (rig.processor.noteStore).replaceExprLfo (rig.noteId, 0, reversed);
    rig.roll.refreshFromStore();

    rig.roll.lfoDialogs.handleExpressionLfoMenuResult (1, rig.noteId, 0);
    ASSERT_NE (rig.roll.lfoDialogs.getDialog(), nullptr);
    // Apply with nothing changed must keep the reversed item's own points and start phase.
    rig.clickOn (rig.dialog().applyButton);
    runMessageLoopFor (30);
    ASSERT_EQ (rig.note().exprLfos.size(), 1u);
    EXPECT_TRUE (sameCurve (rig.note().exprLfos.front().EAP, reversed.EAP));
    EXPECT_DOUBLE_EQ (rig.note().exprLfos.front().startPhase, reversed.startPhase);
}
