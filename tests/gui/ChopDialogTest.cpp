/*
 * Tests the chop dialog a piano roll opens for its selected notes. Opening applies a chop at once
 * as one undo step, and Cancel gives each note back its earlier chop. A single chopped note loads
 * its settings into the controls, and typed values out of range are refused. Save keeps settings
 * for the chop key's quick chop, and Bake turns slices into notes. ChopRig sets notes up through
 * NoteStore transactions, refreshes the roll, and clicks the dialog's parts through a RollMouse in
 * the roll's coordinates. Several tests click again before the posted close runs, to check that
 * nothing acts twice.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include <juce_gui_basics/juce_gui_basics.h>

#include "engine/ChopSlicing.h"
#include "engine/NoteStore.h"
#include "gui/generators/ChopDialog.h"
#include "gui/RollMouse.h"
#include "gui/RollTestRig.h"
#include "gui/WaitFor.h"
#include "support/StoreEdit.h"

namespace
{
// Sets only t and v, leaving hix and hox at their defaults.
PitchPoint pt (double t, double v)
{
    PitchPoint p;
    p.t = t;
    p.v = v;
    return p;
}

// Exact comparison of every field, with no tolerance. Curves of different lengths are never equal.
bool sameCurve (const std::vector<PitchPoint>& a, const std::vector<PitchPoint>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].t != b[i].t || a[i].v != b[i].v || a[i].hix != b[i].hix || a[i].hox != b[i].hox)
            return false;
    return true;
}

bool sameChop (const ChopSettings& a, const ChopSettings& b)
{
    // CRG sizes are checked here so the loop below indexes both vectors within range.
    if (a.mode != b.mode || a.slices != b.slices || a.gap != b.gap || a.curve != b.curve || a.rlen != b.rlen
        || a.rrate != b.rrate || a.CSlice != b.CSlice || a.CRG.size() != b.CRG.size())
        return false;
    for (size_t i = 0; i < a.CRG.size(); ++i)
        if (a.CRG[i].s != b.CRG[i].s || a.CRG[i].e != b.CRG[i].e)
            return false;
    return sameCurve (a.CSP, b.CSP) && sameCurve (a.CVP, b.CVP) && sameCurve (a.CGP, b.CGP);
}

// The chop the dialog makes for one of its rhythms, as a stored note has it.
ChopSettings rhythmChop (int rhythmIndex)
{
    // The dialog is never shown; it only computes the settings for a rhythm.
    ChopDialog calculator;
    calculator.selectRhythm (rhythmIndex);
    return calculator.buildChopSettings();
}

// A roll in a window with two unchopped notes.
struct ChopRig : RollTestRig
{
    ChopRig()
    {
        // The first note is four beats long, a length the quick-chop test divides by three.
        first = addNote (60, 0.0, 4.0);
        second = addNote (64, 4.0, 2.0);
    }

    NoteStore& store() { return processor.noteStore; }

    NoteData note (int id)
    {
        for (const auto& n : store().copyNotes())
            if (n.id == id)
                return n;
        // A default note is returned so the test can go on after the failure.
        ADD_FAILURE() << "no note " << id;
        return {};
    }

    void giveChop (int id, const ChopSettings& chop)
    {
        auto chopped = note (id);
        chopped.hasChop = true;
        chopped.chop = chop;
        // UndoStep::none keeps this setup out of the undo counts the tests compare.
        NoteStore::Transaction (store(), NoteStore::UndoStep::none).replaceNote (chopped);
        roll.refreshFromStore();
    }

    void select (std::set<int> ids) { roll.model.selection.selectedNotes = std::move (ids); }

    ChopDialog& dialog()
    {
        auto* d = roll.chopDialogs.getDialog();
        EXPECT_NE (d, nullptr);
        return *d;
    }

    // Clicks a point given in the coordinates of one of the dialog's parts.
    void clickAt (juce::Component& part, juce::Point<float> local)
    {
        // RollMouse clicks in the roll's coordinates, so the point is converted from the part's
        // own.
        const auto at = roll.getLocalPoint (&part, local);
        mouse.click (at.x, at.y);
    }
    void clickOn (juce::Component& part) { clickAt (part, part.getLocalBounds().getCentre().toFloat()); }

    bool closes()
    {
        // The dialog closes through a posted message, so this polls for up to two seconds.
        return waitFor ([this] { return roll.chopDialogs.getDialog() == nullptr; }, 2000);
    }

    RollMouse mouse { roll };
    int first = -1, second = -1;
};
} // namespace

TEST (ChopDialog, OpeningChopsAtOnceAndCancelTakesTheChopOffAgain)
{
    ChopRig rig;
    rig.select ({ rig.first, rig.second });
    const auto steps = rig.store().getUndoStepCount();

    ASSERT_TRUE (rig.type ('k')) << "without kept settings the chop key opens the dialog";
    ASSERT_NE (rig.roll.chopDialogs.getDialog(), nullptr);
    for (const auto id : { rig.first, rig.second })
    {
        const auto n = rig.note (id);
        EXPECT_TRUE (n.hasChop);
        // Four slices give five boundaries. Likewise seven slices give eight, as checked further
        // on.
        EXPECT_EQ (n.chop.CSlice.size(), 5u) << "four slices at once";
        EXPECT_DOUBLE_EQ (n.chop.gap, 0.1);
    }
    EXPECT_EQ (rig.store().getUndoStepCount(), steps + 1);

    // Cancel before the sliders' first notices have arrived: those must not
    // chop the notes again once Cancel has restored them.
    rig.clickOn (rig.dialog().cancelButton);
    // The close is posted, so right after the click the dialog still exists.
    EXPECT_NE (rig.roll.chopDialogs.getDialog(), nullptr) << "closed later, not inside its own button";
    ASSERT_TRUE (rig.closes());
    // Gives any late slider notices time to arrive, so a re-chop after Cancel would show.
    runMessageLoopFor (60);
    for (const auto id : { rig.first, rig.second })
    {
        const auto n = rig.note (id);
        EXPECT_FALSE (n.hasChop);
        EXPECT_TRUE (sameChop (n.chop, ChopSettings())) << "default settings again";
    }
    // Cancel restores the notes without adding an undo step of its own.
    EXPECT_EQ (rig.store().getUndoStepCount(), steps + 1);
    EXPECT_FALSE (rig.roll.keyActions.hasQuickChop);

    // Undoing the opening step leaves both notes unchopped.
    rig.store().undo();
    EXPECT_EQ (rig.store().copyNotes().size(), 2u);
    EXPECT_FALSE (rig.note (rig.first).hasChop);
}

TEST (ChopDialog, CancelGivesEveryNoteBackItsOwnChopRhythmIncluded)
{
    ChopRig rig;
    // Rhythm 7 is a rhythm-mode chop with five regions.
    const auto clave = rhythmChop (7);
    ASSERT_EQ (clave.mode, 1);
    ASSERT_EQ (clave.CRG.size(), 5u);
    rig.giveChop (rig.first, clave);

    // Alone, the chopped note's settings show, but the dialog's own rhythm
    // choice (the first one) replaces its slices at once.
    rig.select ({ rig.first });
    rig.roll.chopDialogs.showChopDialog();
    EXPECT_EQ (rig.dialog().mode, 1);
    // The dialog's default first rhythm replaces the note's five regions with eight as soon as it
    // opens.
    EXPECT_EQ (rig.note (rig.first).chop.CRG.size(), 8u);
    rig.clickOn (rig.dialog().cancelButton);
    ASSERT_TRUE (rig.closes());
    EXPECT_TRUE (rig.note (rig.first).hasChop);
    EXPECT_TRUE (sameChop (rig.note (rig.first).chop, clave));

    // With an unchopped note beside it, both start from the dialog's defaults.
    rig.select ({ rig.first, rig.second });
    rig.roll.chopDialogs.showChopDialog();
    runMessageLoopFor (60);
    // With a mixed selection both notes start from the defaults: mode 0, and the unchopped note
    // gets a chop.
    EXPECT_EQ (rig.note (rig.first).chop.mode, 0);
    EXPECT_TRUE (rig.note (rig.second).hasChop);
    rig.clickOn (rig.dialog().cancelButton);
    ASSERT_TRUE (rig.closes());
    EXPECT_TRUE (sameChop (rig.note (rig.first).chop, clave));
    EXPECT_FALSE (rig.note (rig.second).hasChop);
}

TEST (ChopDialog, OneChoppedNoteOpensWithItsSettingsAndKeepsThem)
{
    ChopRig rig;
    ChopSettings stored;
    stored.slices = 7;
    stored.gap = 0.29;
    stored.curve = false;
    stored.rrate = 2.5;
    stored.CSP = { pt (0.0, 0.5), pt (1.0, 1.0) };
    rig.giveChop (rig.first, stored);
    rig.select ({ rig.first });

    rig.roll.chopDialogs.showChopDialog();
    auto& d = rig.dialog();
    // The readouts format loaded values: gap 0.29 shows "29%" and rate 2.5 shows "2.5x".
    EXPECT_EQ (d.slicesReadout.getText(), "7");
    EXPECT_EQ (d.gapReadout.getText(), "29%");
    EXPECT_FALSE (d.followCurveButton.getToggleState());
    EXPECT_EQ (d.rateReadout.getText(), "2.5x");
    EXPECT_TRUE (sameCurve (d.speedCurve.getPoints(), stored.CSP));

    // The sliders' first notices run with the loaded values.
    runMessageLoopFor (80);
    const auto chop = rig.note (rig.first).chop;
    EXPECT_EQ (chop.slices, 7);
    EXPECT_EQ (chop.CSlice.size(), 8u);
    EXPECT_NEAR (chop.gap, 0.29, 1e-12);
    EXPECT_FALSE (chop.curve);
    EXPECT_TRUE (sameCurve (chop.CSP, stored.CSP));
    rig.clickOn (d.cancelButton);
    ASSERT_TRUE (rig.closes());
}

TEST (ChopDialog, TypedValuesOutsideTheirRangeAreRefused)
{
    ChopRig rig;
    rig.select ({ rig.first });
    rig.roll.chopDialogs.showChopDialog();
    runMessageLoopFor (60);
    auto& d = rig.dialog();

    d.slicesReadout.setText ("12", juce::sendNotificationSync);
    EXPECT_EQ (rig.note (rig.first).chop.slices, 12);
    // Each refused entry leaves the note at 12 slices while the readout keeps the typed text.
    for (const auto* typed : { "65", "1", "abc" })
    {
        d.slicesReadout.setText (typed, juce::sendNotificationSync);
        EXPECT_EQ (rig.note (rig.first).chop.slices, 12) << typed;
        EXPECT_EQ (d.slicesReadout.getText(), typed) << "the typed text stays";
    }

    d.selectMode (1);
    d.rateReadout.setText ("2 x", juce::sendNotificationSync);
    EXPECT_EQ (d.rateReadout.getText(), "2.0x");
    EXPECT_DOUBLE_EQ (rig.note (rig.first).chop.rrate, 2.0);
    // A refused rate, unlike a refused slice count, puts the readout back to the last accepted
    // "2.0x".
    for (const auto* typed : { "0.05x", "20", "9" })
    {
        d.rateReadout.setText (typed, juce::sendNotificationSync);
        EXPECT_EQ (d.rateReadout.getText(), "2.0x") << typed;
        EXPECT_DOUBLE_EQ (rig.note (rig.first).chop.rrate, 2.0) << typed;
    }
    rig.clickOn (d.cancelButton);
    ASSERT_TRUE (rig.closes());
}

TEST (ChopDialog, PickARhythmSaveAndTheChopKeyThenQuickChops)
{
    ChopRig rig;
    rig.select ({ rig.first, rig.second });
    const auto steps = rig.store().getUndoStepCount();
    rig.roll.chopDialogs.showChopDialog();
    runMessageLoopFor (60);
    auto& d = rig.dialog();
    d.slicesReadout.setText ("3", juce::sendNotificationSync);

    // tabBoxes is in the dialog's coordinates. Box 1 selects rhythm mode.
    rig.clickAt (d, d.tabBoxes[1].getCentre());
    EXPECT_EQ (d.mode, 1);
    ASSERT_TRUE (d.rhythmView.isVisible());
    // "Quarter" is the third row of the list.
    rig.clickAt (d.rhythmContent, { 60.0f, 2 * 30.0f + 15.0f });
    EXPECT_EQ (d.selectedRhythm, 2);
    auto chop = rig.note (rig.first).chop;
    ASSERT_EQ (chop.mode, 1);
    ASSERT_EQ (chop.CRG.size(), 4u);
    EXPECT_NEAR (chop.CRG[0].s, 0.0, 1e-9);
    EXPECT_NEAR (chop.CRG[0].e, 0.2125, 1e-9);
    EXPECT_NEAR (chop.CRG[3].s, 0.75, 1e-9);
    // Region bounds are fractions of the pattern, and rlen is its length in beats.
    EXPECT_DOUBLE_EQ (chop.rlen, 4.0);

    // A click near the gap slider's right end widens the gaps at once.
    rig.clickAt (d.gapSlider, { (float) d.gapSlider.getWidth() - 3.0f, 16.0f });
    const auto gap = rig.note (rig.first).chop.gap;
    EXPECT_GT (gap, 0.8);
    // The readout shows the gap rounded to a whole percent, so 0.87 shows "87%".
    EXPECT_EQ (d.gapReadout.getText(), juce::String (juce::roundToInt (gap * 100)) + "%");

    rig.clickOn (d.saveButton);
    // Until the posted close runs the dialog is still there; its Cancel
    // must not take back what Save kept.
    rig.clickOn (d.cancelButton);
    ASSERT_TRUE (rig.closes());
    EXPECT_EQ (rig.note (rig.second).chop.CRG.size(), 4u);
    // Save adds no undo step beyond the one from opening the dialog.
    EXPECT_EQ (rig.store().getUndoStepCount(), steps + 1);
    const auto& kept = rig.roll.chopDialogs.getQuickChop();
    EXPECT_TRUE (kept.saved);
    EXPECT_EQ (kept.slices, 3);
    EXPECT_DOUBLE_EQ (kept.gap, gap);
    EXPECT_TRUE (rig.roll.keyActions.hasQuickChop);

    // The chop key now cuts for good, three slices a note, one undo step.
    rig.roll.refreshFromStore();
    ASSERT_TRUE (rig.type ('k'));
    EXPECT_EQ (rig.roll.chopDialogs.getDialog(), nullptr);
    const auto notes = rig.store().copyNotes();
    // Two notes cut into three slices each make six notes.
    ASSERT_EQ (notes.size(), 6u);
    std::set<int> ids;
    for (const auto& n : notes)
    {
        ids.insert (n.id);
        EXPECT_FALSE (n.hasChop);
    }
    EXPECT_EQ (rig.roll.model.selection.selectedNotes, ids);
    EXPECT_EQ (rig.roll.model.selection.focusNoteId, *ids.begin());
    // The four-beat note's slices are 4/3 beats less the gap. With a gap of 0.85 that is 1.333 ×
    // 0.15 = 0.2 beats.
    EXPECT_NEAR (notes.front().lengthBeats, 4.0 / 3.0 * (1.0 - gap), 1e-9);
    // The quick chop adds exactly one undo step.
    EXPECT_EQ (rig.store().getUndoStepCount(), steps + 2);

    rig.store().undo();
    EXPECT_EQ (rig.store().copyNotes().size(), 2u);
    // Undo brings back the chop Save kept, with its four regions.
    EXPECT_EQ (rig.note (rig.first).chop.CRG.size(), 4u) << "back to the saved chop";
}

TEST (ChopDialog, BakeTurnsTheSlicesIntoNotesAndThinsLongCurves)
{
    ChopRig rig;
    std::vector<PitchPoint> curve;
    // Builds a 41-point curve so each of the two slices holds more than twelve points.
    for (int i = 0; i <= 40; ++i)
        curve.push_back (pt (i / 40.0, std::sin (i * 0.5)));
    storeEdit (rig.store()).setPitchPoints (rig.first, curve);
    rig.roll.refreshFromStore();
    rig.select ({ rig.first, rig.second });
    const auto steps = rig.store().getUndoStepCount();

    rig.roll.chopDialogs.showChopDialog();
    runMessageLoopFor (60);
    auto& d = rig.dialog();
    d.slicesReadout.setText ("2", juce::sendNotificationSync);
    // What the slices hold before thinning.
    const auto unthinned = bakedChopSlices (rig.note (rig.first));
    ASSERT_EQ (unthinned.size(), 2u);
    ASSERT_GT (unthinned[0].pitchPoints.size(), 12u);

    rig.clickOn (d.bakeButton);
    const auto selectedAfterBake = rig.roll.model.selection.selectedNotes;
    rig.clickOn (d.bakeButton); // before the close: must bake nothing more
    ASSERT_TRUE (rig.closes());

    const auto notes = rig.store().copyNotes();
    ASSERT_EQ (notes.size(), 4u);
    std::set<int> ids;
    for (const auto& n : notes)
        ids.insert (n.id);
    // Baking removes the original notes; only slice notes remain.
    EXPECT_EQ (ids.count (rig.first) + ids.count (rig.second), 0u);
    EXPECT_EQ (rig.roll.model.selection.selectedNotes, ids);
    // The selection is already the new notes right after the first Bake click, not only after the
    // close.
    EXPECT_EQ (selectedAfterBake, ids);
    EXPECT_EQ (rig.roll.model.selection.focusNoteId, *ids.begin());
    for (size_t i = 0; i < unthinned.size(); ++i)
    {
        const auto& baked = notes[i].pitchPoints;
        const auto& full = unthinned[i].pitchPoints;
        // A slice with more than twelve points is thinned to ten, for example 21 to 10. One with
        // twelve or fewer keeps them all.
        EXPECT_EQ (baked.size(), full.size() > 12 ? 10u : full.size()) << "slice " << i;
        ASSERT_FALSE (baked.empty());
        // Thinning keeps the first point's time and the last point's value.
        EXPECT_EQ (baked.front().t, full.front().t);
        EXPECT_EQ (baked.back().v, full.back().v);
    }
    // Bake also keeps its settings as the quick chop.
    EXPECT_TRUE (rig.roll.chopDialogs.getQuickChop().saved);
    EXPECT_EQ (rig.store().getUndoStepCount(), steps + 1);

    rig.store().undo();
    const auto back = rig.store().copyNotes();
    ASSERT_EQ (back.size(), 2u);
    EXPECT_FALSE (rig.note (rig.first).hasChop);
    // Undo restores the original pitch curve exactly.
    EXPECT_TRUE (sameCurve (rig.note (rig.first).pitchPoints, curve));
}
