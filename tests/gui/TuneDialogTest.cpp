/*
 * Drives the tuning dialog through the roll's menu handlers and the rig's mouse on a C minor triad
 * plus a spare note, then reads the resulting pitch points back from the note store. TuneRig owns
 * the roll, its mouse and the note ids. Each test opens the dialog from a note selection or point
 * selection and acts on its boxes or buttons. It then checks the preview text, the dialog's
 * placement, the store's curves and its undo step count. Several tests end by running the message
 * loop briefly, because the dialog is removed on a later turn.
 */
#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "engine/NoteStore.h"
#include "gui/generators/TuneDialog.h"
#include "gui/RollMouse.h"
#include "gui/RollTestRig.h"
#include "gui/WaitFor.h"
#include "pianoroll/menus/PointContextMenu.h"
#include "pianoroll/menus/PointMenuActions.h"
#include "pianoroll/menus/SelectionNoteMenu.h"
#include "pianoroll/menus/SelectionNoteMenuActions.h"
#include "support/StoreEdit.h"

namespace
{
// Builds a point at position t with value v; in these tests v is in semitones, so 0.02 is two
// cents.
PitchPoint point (double t, double v)
{
    PitchPoint p;
    p.t = t;
    p.v = v;
    return p;
}

// Appended after each signed offset in the expected preview lines.
const juce::String cent (juce::CharPointer_UTF8 ("\xc2\xa2"));
constexpr int ctrl = juce::ModifierKeys::commandModifier;

// A roll in a window with a C minor triad and a spare note.
struct TuneRig : RollTestRig
{
    // Only G gets a curve, rising to one semitone at its middle, so a retune can be seen shifting
    // existing points.
    TuneRig()
    {
        c = addNote (60, 1.0, 2.0);
        eFlat = addNote (63, 1.0, 2.0);
        g = addNote (67, 1.0, 2.0);
        spare = addNote (70, 4.0, 1.0);
        storeEdit (processor.noteStore).setPitchPoints (g, { point (0.0, 0.0), point (0.5, 1.0), point (1.0, 0.0) });
        // Each direct store edit here is followed by refreshFromStore, so the roll's notes match
        // the store.
        roll.refreshFromStore();
    }

    // Null whenever no dialog is open, which is how the tests see that apply and cancel close it.
    TuneDialog* dialog() { return roll.tuneDialog.getDialog(); }

    // Counts dialogs among the roll's direct children, to check that reopening replaces rather
    // than stacks and that closing removes it.
    int tuneDialogsOnTheRoll()
    {
        int count = 0;
        for (auto* child : roll.getChildren())
            count += dynamic_cast<TuneDialog*> (child) != nullptr ? 1 : 0;
        return count;
    }

    // Runs the tune menu result as if it were picked on the lowest id, since a std::set iterates
    // in order; ids must not be empty.
    void openFromSelectionMenu (std::set<int> ids)
    {
        roll.model.selection.selectedNotes = ids;
        handleNoteMenuResult (roll, *ids.begin(), SelectionNoteMenuId::tune);
    }

    void clickOn (juce::Component& button)
    {
        // The button's centre, converted from its own coordinates to the roll's, where the rig's
        // mouse clicks.
        const auto at = roll.getLocalArea (&button, button.getLocalBounds()).getCentre().toFloat();
        mouse.click (at.x, at.y);
    }

    RollMouse mouse { roll };
    int c = -1, eFlat = -1, g = -1, spare = -1;
};
} // namespace

TEST (TuneDialog, OpensOnTwoOrMoreNotesWithTheirKeyNearThemAndReplacesAnOpenOne)
{
    TuneRig rig;
    rig.openFromSelectionMenu ({ rig.c });
    EXPECT_EQ (rig.dialog(), nullptr) << "one note is not enough";

    rig.openFromSelectionMenu ({ rig.c, rig.eFlat, rig.g });
    auto* first = rig.dialog();
    ASSERT_NE (first, nullptr);
    EXPECT_TRUE (first->isShowing());
    EXPECT_EQ (first->rootBox.getText(), "C");
    EXPECT_EQ (first->scaleBox.getText(), "Just Minor");
    EXPECT_EQ (first->detectedLabel.getText(), "Detected: C minor");
    // Lines run from the highest pitch down, and the root C is left unchanged.
    EXPECT_EQ (first->preview.getText(),
               "G5   +2.0" + cent + "  (sharper)\nD#5   +15.6" + cent + "  (sharper)\nC5   no change\n");

    // Centred on the notes' mean start and pitch, kept inside the roll.
    const float cx = rig.roll.beatToX (1.0);
    const float cy = (rig.roll.pitchToY (60) + rig.roll.pitchToY (63) + rig.roll.pitchToY (67)) / 3.0f;
    // The dialog is 320 by 300, so it is shifted by half its size from that centre and clamped at
    // 10 from the top and left; a centre at x 100 gives max(10, -60) = 10.
    EXPECT_EQ (first->getBounds(), juce::Rectangle<int> (std::max (10, (int) (cx - 160.0f)),
                                                         std::max (10, (int) (cy - 150.0f)), 320, 300));

    // Picking another scale only changes the preview; the detected key stays.
    first->scaleBox.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (first->preview.getText(),
               "G5   +2.0" + cent + "  (sharper)\nD#5   -5.9" + cent + "  (flatter)\nC5   no change\n");
    EXPECT_EQ (first->detectedLabel.getText(), "Detected: C minor");

    // Opening again on a major chord replaces the dialog, rooted on its lowest note.
    storeEdit (rig.processor.noteStore).moveNote (rig.spare, 52, 4.0);   // E below the triad
    rig.roll.refreshFromStore();
    rig.openFromSelectionMenu ({ rig.spare, rig.c });
    ASSERT_NE (rig.dialog(), nullptr);
    EXPECT_EQ (rig.tuneDialogsOnTheRoll(), 1);
    EXPECT_EQ (rig.dialog()->rootBox.getText(), "E");
    EXPECT_EQ (rig.dialog()->detectedLabel.getText(), "Detected: E major");
    EXPECT_EQ (rig.dialog()->scaleBox.getText(), "Just Major");

    // Far down the roll the dialog stays 10 pixels inside its bottom edge.
    storeEdit (rig.processor.noteStore).moveNote (rig.spare, 30, 4.0);
    storeEdit (rig.processor.noteStore).moveNote (rig.c, 31, 20.0);
    rig.roll.refreshFromStore();
    rig.openFromSelectionMenu ({ rig.spare, rig.c });
    ASSERT_NE (rig.dialog(), nullptr);
    // Height minus 310: the dialog's 300 pixels plus the 10-pixel margin.
    EXPECT_EQ (rig.dialog()->getY(), rig.roll.getHeight() - 310);
    // Runs the message loop briefly before the rig is destroyed, so work posted during the test
    // gets its turn.
    runMessageLoopFor (30);
}

TEST (TuneDialog, ApplyWithTheMouseRetunesTheNotesSelectedThenInOneUndoStep)
{
    TuneRig rig;
    auto& store = rig.processor.noteStore;
    rig.openFromSelectionMenu ({ rig.c, rig.eFlat, rig.g });
    ASSERT_NE (rig.dialog(), nullptr);
    const auto preview = rig.dialog()->preview.getText();
    const auto before = store.copyNotes();
    const auto steps = store.getUndoStepCount();

    // The selection moves on while the dialog is open: E flat out, the spare in.
    rig.roll.model.selection.selectedNotes = { rig.c, rig.g, rig.spare };
    // Apply tunes what is selected at the click, not at opening: the spare is retuned and E flat
    // is not.
    rig.clickOn (rig.dialog()->applyButton);

    EXPECT_EQ (rig.dialog(), nullptr);
    EXPECT_EQ (rig.tuneDialogsOnTheRoll(), 0);
    EXPECT_EQ (store.getUndoStepCount(), steps + 1);
    EXPECT_TRUE (store.findNote (rig.c)->pitchPoints.empty());
    EXPECT_TRUE (store.findNote (rig.eFlat)->pitchPoints.empty()) << "no longer selected";
    const auto& bent = store.findNote (rig.g)->pitchPoints;
    ASSERT_EQ (bent.size(), 3u);
    // G's +2.0 cents lands on its existing middle point: 1.0 + 0.02 = 1.02.
    EXPECT_NEAR (bent[1].v, 1.02, 1e-12);
    const auto& seventh = store.findNote (rig.spare)->pitchPoints;
    // The spare had no curve and gets two points; the first is -0.176, which is -17.6 cents, under
    // the scale chosen when the dialog opened.
    ASSERT_EQ (seventh.size(), 2u);
    EXPECT_NEAR (seventh[0].v, -0.176, 1e-12) << "Just Minor, preselected";
    EXPECT_EQ (rig.roll.notes.size(), 4u);
    EXPECT_EQ (rig.roll.notes[2].pitchPoints[1].v, bent[1].v) << "the roll shows the result";

    // One undo must restore every note's point count and G's middle value.
    ASSERT_TRUE (rig.press ('z', ctrl, 'z'));
    const auto undone = store.copyNotes();
    ASSERT_EQ (undone.size(), before.size());
    for (size_t i = 0; i < undone.size(); ++i)
        EXPECT_EQ (undone[i].pitchPoints.size(), before[i].pitchPoints.size()) << i;
    EXPECT_DOUBLE_EQ (store.findNote (rig.g)->pitchPoints[1].v, 1.0);
    EXPECT_FALSE (preview.isEmpty());
    runMessageLoopFor (30); // the posted deletion runs after the click returned
}

TEST (TuneDialog, CancelWithTheMouseLeavesTheSketchExactlyAsItWas)
{
    TuneRig rig;
    auto& store = rig.processor.noteStore;
    const auto before = store.copyNotes();
    const auto steps = store.getUndoStepCount();
    const auto version = store.getVersion();

    rig.openFromSelectionMenu ({ rig.c, rig.eFlat, rig.g, rig.spare });
    ASSERT_NE (rig.dialog(), nullptr);
    // A SafePointer turns null once the dialog is deleted, which can happen after the click
    // returns.
    juce::Component::SafePointer<TuneDialog> closed (rig.dialog());
    // The root and scale are changed before cancelling, to show that previews never write to the
    // store.
    rig.dialog()->rootBox.setSelectedId (8, juce::sendNotificationSync);
    rig.dialog()->scaleBox.setSelectedId (3, juce::sendNotificationSync);
    rig.clickOn (rig.dialog()->cancelButton);

    EXPECT_EQ (rig.dialog(), nullptr);
    EXPECT_EQ (rig.tuneDialogsOnTheRoll(), 0);
    EXPECT_EQ (store.getUndoStepCount(), steps);
    EXPECT_EQ (store.getVersion(), version);
    const auto after = store.copyNotes();
    ASSERT_EQ (after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i)
    {
        EXPECT_EQ (after[i].noteNumber, before[i].noteNumber);
        ASSERT_EQ (after[i].pitchPoints.size(), before[i].pitchPoints.size());
        for (size_t k = 0; k < after[i].pitchPoints.size(); ++k)
            EXPECT_EQ (after[i].pitchPoints[k].v, before[i].pitchPoints[k].v);
    }
    EXPECT_TRUE (waitFor ([&] { return closed.getComponent() == nullptr; })) << "deleted on a later turn";
}

TEST (TunePointsDialog, ShowsALinePerPointAndSnapsThemOnApplyInOneUndoStep)
{
    TuneRig rig;
    auto& store = rig.processor.noteStore;
    // C's points lie 0.4, 3.6 and 4.3 semitones above pitch 60.
    storeEdit (store).setPitchPoints (rig.c, { point (0.0, 0.4), point (0.5, 3.6), point (1.0, 4.3) });
    rig.roll.refreshFromStore();
    // The spare has no point 0, so only C's first two points count.
    rig.roll.model.selection.selectedPoints = { { rig.c, 0 }, { rig.c, 1 }, { rig.spare, 0 } };
    const auto steps = store.getUndoStepCount();

    handlePointMenuResult (rig.roll, rig.roll.model.selection.selectedPoints, PointContextMenuId::tunePoints);
    ASSERT_NE (rig.dialog(), nullptr);
    // The spare note has no points: two lines, highest pitch first.
    EXPECT_EQ (rig.dialog()->preview.getText(),
               "E5   -13.7" + cent + "  (flatter)\nC5   no change\n");
    // Points at 60.4 and 63.6 read as C and E, hence C major and E's -13.7 cents.
    EXPECT_EQ (rig.dialog()->detectedLabel.getText(), "Detected: C major");
    const float cx = (rig.roll.beatToX (1.0) + rig.roll.beatToX (2.0)) / 2.0f;
    // C spans beats 1 to 3, so its points at t 0 and 0.5 sit at beats 1 and 2, and x centres on
    // their mean.
    EXPECT_EQ (rig.dialog()->getX(), std::max (10, (int) (cx - 160.0f)));
    // Placed by the rows of the notes the points sit on, not by their pitches.
    EXPECT_EQ (rig.dialog()->getY(), std::max (10, (int) (rig.roll.pitchToY (60) - 150.0f)));

    // Changing the selection afterwards does not change which points are tuned.
    rig.roll.model.selection.selectedPoints = { { rig.c, 2 } };
    rig.clickOn (rig.dialog()->applyButton);
    EXPECT_EQ (rig.dialog(), nullptr);
    EXPECT_EQ (store.getUndoStepCount(), steps + 1);
    const auto& curve = store.findNote (rig.c)->pitchPoints;
    EXPECT_NEAR (curve[0].v, 0.0, 1e-12);
    // Point 1 snaps to E minus 13.7 cents (4 - 0.137 = 3.863), and point 0 goes to C at 0.0.
    EXPECT_NEAR (curve[1].v, 3.863, 1e-12);
    // Point 2 was selected only after opening, so it keeps 4.3.
    EXPECT_DOUBLE_EQ (curve[2].v, 4.3);

    ASSERT_TRUE (rig.press ('z', ctrl, 'z'));
    EXPECT_DOUBLE_EQ (store.findNote (rig.c)->pitchPoints[1].v, 3.6);

    // Nothing selected, or only points that are gone: nothing opens.
    rig.roll.model.selection.selectedPoints = { { rig.spare, 0 }, { 999, 1 } };
    handlePointMenuResult (rig.roll, rig.roll.model.selection.selectedPoints, PointContextMenuId::tunePoints);
    EXPECT_EQ (rig.dialog(), nullptr);
    runMessageLoopFor (30);
}

TEST (TuneDialog, MovesOnlyWhenDraggedByItsTitleStrip)
{
    TuneRig rig;
    rig.openFromSelectionMenu ({ rig.c, rig.g });
    auto* dialog = rig.dialog();
    ASSERT_NE (dialog, nullptr);
    const auto start = dialog->getPosition();

    // Below the title, on the dialog's own surface left of the preview.
    const auto body = start.toFloat() + juce::Point<float> (5.0f, 150.0f);
    rig.mouse.drag (body.x, body.y, body.x + 40.0f, body.y + 30.0f);
    EXPECT_EQ (dialog->getPosition(), start);

    // A press at y 12 is in the title strip, so the dialog moves by exactly the drag distance.
    const auto title = start.toFloat() + juce::Point<float> (100.0f, 12.0f);
    rig.mouse.drag (title.x, title.y, title.x + 40.0f, title.y + 30.0f);
    EXPECT_EQ (dialog->getPosition(), start + juce::Point<int> (40, 30));
    // Dragging the dialog must not touch the notes underneath.
    EXPECT_EQ (rig.processor.noteStore.findNote (rig.c)->pitchPoints.size(), 0u);
}
