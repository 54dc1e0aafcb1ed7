/*
 * Drives the arpeggiator and unison dialogs on a piano roll and checks what they leave in the note
 * store, the selection and the undo history. Opening a dialog takes its source notes out of the
 * sketch and pushes one undo step. Each preview then puts in notes with fresh ids. Apply keeps the
 * last preview under that same step, and Cancel brings the sources back and drops the step while
 * it is still the newest. GeneratorRig snapshots the notes and the undo count right after building
 * its chord, and the tests compare sorted ids and shapes against that snapshot. The last tests
 * drive ArpDialog and UnisonDialog on their own through their onPreview callback.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>

#include <juce_gui_basics/juce_gui_basics.h>

#include "engine/NoteStore.h"
#include "gui/generators/ArpDialog.h"
#include "gui/generators/UnisonDialog.h"
#include "gui/RollMouse.h"
#include "gui/RollTestRig.h"
#include "gui/WaitFor.h"
#include "support/StoreEdit.h"

namespace
{
// What a note is, ids aside.
struct Shape
{
    int noteNumber;
    double start, length;
    // Lengths and starts are compared exactly, so every expected value must equal what the
    // generator computes bit for bit; this is why the dialog-only tests use EXPECT_DOUBLE_EQ
    // instead.
    bool operator== (const Shape& o) const { return noteNumber == o.noteNumber && start == o.start && length == o.length; }
    // Orders by start, then pitch, then length, so a sorted vector does not depend on store order.
    // For example, {67, 0.0} sorts before {64, 0.5}, which sorts before {72, 4.0}.
    bool operator< (const Shape& o) const
    {
        return std::tie (start, noteNumber, length) < std::tie (o.start, o.noteNumber, o.length);
    }
};

// A roll in a window with a C major triad held for one beat (selected) and
// a lone note further on.
struct GeneratorRig : RollTestRig
{
    GeneratorRig()
    {
        // Ids come back in creation order 60, 64, 67; the unison test relies on chord.front()
        // being the smallest selected id.
        chord = { addNote (60, 0.0, 1.0), addNote (64, 0.0, 1.0), addNote (67, 0.0, 1.0) };
        lone = addNote (72, 4.0, 2.0);
        roll.model.selection.selectedNotes = { chord.begin(), chord.end() };
        // No focus note, so a dialog that needs one target falls back to the selection.
        roll.model.selection.focusNoteId = -1;
        // Taken after the notes exist, so it is the state that Cancel, or an Apply followed by an
        // undo, must give back: same ids and same shapes.
        before = store().copyNotes();
        // Baseline for counting the steps a dialog adds: opening adds one, Apply adds none, and
        // Cancel can take the one back.
        undoAtStart = store().getUndoStepCount();
    }

    NoteStore& store() { return processor.noteStore; }
    RollArpUnisonDialogs& generators() { return roll.arpUnisonDialogs; }

    // Sorted, so comparisons with idsBefore or with an expected list ignore store order.
    std::vector<int> ids()
    {
        std::vector<int> out;
        for (const auto& n : store().copyNotes())
            out.push_back (n.id);
        std::sort (out.begin(), out.end());
        return out;
    }

    std::vector<Shape> shapes()
    {
        std::vector<Shape> out;
        for (const auto& n : store().copyNotes())
            out.push_back ({ n.noteNumber, n.startBeat, n.lengthBeats });
        std::sort (out.begin(), out.end());
        return out;
    }

    std::vector<Shape> shapesBefore()
    {
        std::vector<Shape> out;
        for (const auto& n : before)
            out.push_back ({ n.noteNumber, n.startBeat, n.lengthBeats });
        std::sort (out.begin(), out.end());
        return out;
    }

    std::vector<int> idsBefore()
    {
        std::vector<int> out;
        for (const auto& n : before)
            out.push_back (n.id);
        std::sort (out.begin(), out.end());
        return out;
    }

    // Linear search over a fresh copy. A missing id adds a non-fatal failure and returns a default
    // note, so the calling test keeps running.
    NoteData noteById (int id)
    {
        for (const auto& n : store().copyNotes())
            if (n.id == id)
                return n;
        ADD_FAILURE() << "no note " << id;
        return {};
    }

    // The ASSERTs here only leave this helper, not the calling test; a failed open shows up as a
    // later failure in the test.
    void openArp()
    {
        roll.dialogs.showArpDialog();
        ASSERT_NE (generators().arpDialog, nullptr);
        // The first arpeggio comes with the knobs' queued change notices.
        ASSERT_TRUE (waitFor ([this] { return ! generators().arpPreviewIds.empty(); }));
    }

    void openUnison()
    {
        roll.dialogs.showUnisonDialog();
        ASSERT_NE (generators().unisonDialog, nullptr);
        // Waits for three voices, the count the unison tests expect before any control is touched.
        ASSERT_TRUE (waitFor ([this] { return generators().unisonPreviewIds.size() == 3; }));
    }

    void clickOn (juce::Component& c)
    {
        // Maps the child's bounds into roll coordinates, because RollMouse clicks at positions on
        // the roll.
        const auto at = roll.getLocalArea (&c, c.getLocalBounds()).getCentre().toFloat();
        mouse.click (at.x, at.y);
    }

    // Built from the base class's roll, which is already constructed when this member is
    // initialised.
    RollMouse mouse { roll };
    std::vector<int> chord;
    int lone = -1;
    std::vector<NoteData> before;
    size_t undoAtStart = 0;
};
} // namespace

// Follows one arpeggio from the opening through live previews and Apply, then undoes it in one
// step.
TEST (ArpeggiatorOnRoll, PreviewsLiveAndAppliesAsOneUndoStep)
{
    GeneratorRig rig;
    rig.roll.dialogs.showArpDialog();
    auto* dialog = rig.generators().arpDialog.get();
    ASSERT_NE (dialog, nullptr);
    EXPECT_TRUE (dialog->isShowing());
    EXPECT_EQ (dialog->getBounds().getWidth(), 420);
    // The chord is out of the sketch at once; the arpeggio follows.
    EXPECT_EQ (rig.ids(), std::vector<int> { rig.lone });
    EXPECT_EQ (rig.store().getUndoStepCount(), rig.undoAtStart + 1);
    ASSERT_TRUE (waitFor ([&rig] { return ! rig.generators().arpPreviewIds.empty(); }));

    // "1/8" at 80%, Up: the lowest and the second note, 0.4 long.
    EXPECT_EQ (dialog->rateReadout.getText(), "1/8");
    EXPECT_EQ (dialog->gateReadout.getText(), "80%");
    // A one-beat chord at 1/8 gives steps at 0 and 0.5, and 80% gate makes each 0.4 long. Up
    // starts from the lowest note, so 60 then 64; the lone note is untouched.
    EXPECT_EQ (rig.shapes(), (std::vector<Shape> { { 60, 0.0, 0.4 }, { 64, 0.5, 0.4 }, { 72, 4.0, 2.0 } }));
    const auto first = rig.generators().arpPreviewIds;
    // The preview notes become the selection, with the first preview note as focus.
    EXPECT_EQ (rig.roll.model.selection.selectedNotes, std::set<int> (first.begin(), first.end()));
    EXPECT_EQ (rig.roll.model.selection.focusNoteId, first.front());

    rig.clickOn (dialog->patternButtons[1]); // "Down"
    EXPECT_EQ (rig.shapes(), (std::vector<Shape> { { 67, 0.0, 0.4 }, { 64, 0.5, 0.4 }, { 72, 4.0, 2.0 } }));
    // New notes with larger ids replace the old preview instead of the old ones being edited.
    EXPECT_GT (rig.generators().arpPreviewIds.front(), first.back()) << "every preview gives fresh ids";

    // Turning the gate knob up lengthens the notes of the same arpeggio.
    const auto knob = rig.roll.getLocalArea (&dialog->gateKnob, dialog->gateKnob.getLocalBounds()).getCentre().toFloat();
    // Dragging 40 px upward on the knob raises its value above the starting 80.
    rig.mouse.drag (knob.x, knob.y, knob.x, knob.y - 40.0f);
    EXPECT_GT (dialog->gateKnob.getValue(), 80.0);
    EXPECT_EQ (dialog->gateReadout.getText(), juce::String ((int) dialog->gateKnob.getValue()) + "%");
    const auto longer = rig.shapes();
    ASSERT_EQ (longer.size(), 3u);
    EXPECT_GT (longer[0].length, 0.4);
    EXPECT_EQ (longer[1].noteNumber, 64);
    const auto shown = rig.generators().arpPreviewIds;

    // A SafePointer tells whether the dialog still exists, without touching a deleted object.
    juce::Component::SafePointer<juce::Component> alive (dialog);
    rig.clickOn (dialog->applyButton);
    // Closed at once but deleted only after its click handler returned.
    EXPECT_EQ (rig.generators().arpDialog, nullptr);
    EXPECT_NE (alive.getComponent(), nullptr);
    EXPECT_EQ (alive->getParentComponent(), nullptr);
    ASSERT_TRUE (waitFor ([&alive] { return alive.getComponent() == nullptr; }));

    // Still one step over the baseline: Apply keeps the step pushed at opening and adds none.
    EXPECT_EQ (rig.store().getUndoStepCount(), rig.undoAtStart + 1);
    EXPECT_EQ (rig.roll.model.selection.selectedNotes, std::set<int> (shown.begin(), shown.end()));
    EXPECT_EQ (rig.roll.model.selection.focusNoteId, shown.front());
    EXPECT_TRUE (rig.generators().arpSources.empty());
    EXPECT_TRUE (rig.generators().arpPreviewIds.empty());

    // A single undo gives back the chord with its original ids, not copies of it.
    rig.store().undo();
    EXPECT_EQ (rig.ids(), rig.idsBefore());
    EXPECT_EQ (rig.shapes(), rig.shapesBefore());
}

// Cancel on a selection that also holds the lone note.
TEST (ArpeggiatorOnRoll, CancelPutsTheChordBackAsItWas)
{
    GeneratorRig rig;
    rig.roll.model.selection.selectedNotes.insert (rig.lone);
    rig.openArp();
    rig.clickOn (rig.generators().arpDialog->cancelButton);

    EXPECT_EQ (rig.generators().arpDialog, nullptr);
    EXPECT_EQ (rig.ids(), rig.idsBefore());
    EXPECT_EQ (rig.shapes(), rig.shapesBefore());
    // The step pushed at opening is gone again, as it was still the newest step.
    EXPECT_EQ (rig.store().getUndoStepCount(), rig.undoAtStart);
    const auto all = rig.idsBefore();
    EXPECT_EQ (rig.roll.model.selection.selectedNotes, std::set<int> (all.begin(), all.end()));
    // Focus was -1 before opening; after Cancel it is expected on the first chord note.
    EXPECT_EQ (rig.roll.model.selection.focusNoteId, rig.chord.front());
    runMessageLoopFor (30);
}

// Cancel with another undo step above the dialog's own step.
TEST (ArpeggiatorOnRoll, CancelAfterAnotherEditKeepsThatEditAndBringsTheChordBack)
{
    GeneratorRig rig;
    rig.openArp();
    // An edit of its own on the roll while the dialog is open.
    rig.store().pushUndo();
    storeEdit (rig.store()).moveNote (rig.lone, 74, 5.0);
    const auto undoSteps = rig.store().getUndoStepCount();

    rig.generators().arpDialog->onCancel();

    EXPECT_EQ (rig.shapes(), (std::vector<Shape> { { 60, 0.0, 1.0 }, { 64, 0.0, 1.0 }, { 67, 0.0, 1.0 }, { 74, 5.0, 2.0 } }));
    // The count stays at the value after the move, so Cancel only puts the chord back and pops no
    // step.
    EXPECT_EQ (rig.store().getUndoStepCount(), undoSteps) << "the other edit's step is not taken back";
    // The selection follows the chord to the ids it has now.
    std::set<int> chordNow;
    // Every note other than the lone note is now a chord note, possibly under new ids.
    for (const auto& n : rig.store().copyNotes())
        if (n.id != rig.lone)
            chordNow.insert (n.id);
    EXPECT_EQ (rig.roll.model.selection.selectedNotes, chordNow);
    runMessageLoopFor (30);
}

// Opening again over an open arpeggio arpeggiates the current preview, not the original chord.
TEST (ArpeggiatorOnRoll, ReopeningArpeggiatesThePreviewAndTwoUndosReachTheChord)
{
    GeneratorRig rig;
    rig.openArp();
    juce::Component::SafePointer<juce::Component> firstDialog (rig.generators().arpDialog.get());
    const auto firstPreview = rig.generators().arpPreviewIds;

    rig.roll.dialogs.showArpDialog();
    ASSERT_NE (rig.generators().arpDialog, nullptr);
    EXPECT_NE (rig.generators().arpDialog.get(), firstDialog.getComponent());
    std::vector<int> sources;
    for (const auto& n : rig.generators().arpSources)
        sources.push_back (n.id);
    // The new dialog's sources are exactly the first dialog's preview notes.
    EXPECT_EQ (sources, firstPreview);
    ASSERT_TRUE (waitFor ([&rig] { return ! rig.generators().arpPreviewIds.empty(); }));
    // The first dialog is deleted once the new preview has arrived.
    EXPECT_EQ (firstDialog.getComponent(), nullptr);
    // The first dialog's queued notices never reach the new preview.
    EXPECT_EQ (rig.shapes(), (std::vector<Shape> { { 60, 0.0, 0.4 }, { 64, 0.5, 0.4 }, { 72, 4.0, 2.0 } }));

    rig.generators().arpDialog->onApply();
    // Plus two: one step for each opening, so two undos are needed to reach the chord.
    EXPECT_EQ (rig.store().getUndoStepCount(), rig.undoAtStart + 2);
    rig.store().undo();
    rig.store().undo();
    EXPECT_EQ (rig.ids(), rig.idsBefore());
    runMessageLoopFor (30);
}

// The dialog opens only when the selection names notes that are in the store.
TEST (ArpeggiatorOnRoll, OpensOnlyOnSelectedNotesStillInTheSketch)
{
    GeneratorRig rig;
    rig.roll.model.selection.selectedNotes.clear();
    rig.roll.model.selection.focusNoteId = rig.lone;
    rig.roll.dialogs.showArpDialog();
    EXPECT_EQ (rig.generators().arpDialog, nullptr) << "the focus note alone is no selection";

    rig.roll.model.selection.selectedNotes = { rig.chord.begin(), rig.chord.end() };
    rig.openArp();
    // An id that no note has, so showArpDialog closes the open dialog and opens none.
    rig.roll.model.selection.selectedNotes = { 999 };
    rig.roll.dialogs.showArpDialog();
    EXPECT_EQ (rig.generators().arpDialog, nullptr) << "the open dialog is gone too";
    // Only the first opening's step is counted; the failed second call adds none.
    EXPECT_EQ (rig.store().getUndoStepCount(), rig.undoAtStart + 1);
    runMessageLoopFor (30);
}

// The unison target is the focus note even when that note is outside the selection.
TEST (UnisonOnRoll, DetunesTheFocusNoteAndAppliesAsOneUndoStep)
{
    GeneratorRig rig;
    rig.roll.model.selection.focusNoteId = rig.lone; // not among the selected
    EXPECT_TRUE (rig.type ('u'));
    ASSERT_NE (rig.generators().unisonDialog, nullptr);
    ASSERT_TRUE (waitFor ([&rig] { return rig.generators().unisonPreviewIds.size() == 3; }));
    auto* dialog = rig.generators().unisonDialog.get();
    // Expected place and size of the dialog inside the 1000-wide roll window.
    EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> (500, 230, 480, 350));
    EXPECT_EQ (rig.generators().unisonTargetId, rig.lone);
    EXPECT_EQ (rig.store().getUndoStepCount(), rig.undoAtStart + 1);
    // Only the focus note is taken out; the selected chord stays.
    for (const int id : rig.chord)
        EXPECT_DOUBLE_EQ (rig.noteById (id).lengthBeats, 1.0);
    // Three chord notes plus three voices; the lone note itself is out of the sketch.
    EXPECT_EQ (rig.ids().size(), 6u);

    rig.clickOn (dialog->centsButton);
    // The default detune is two semitones, so the cents readout shows 200.
    EXPECT_EQ (dialog->detuneReadout.getText(), "200 c");
    const auto voices = rig.generators().unisonPreviewIds;
    ASSERT_EQ (voices.size(), 3u);
    // Three voices spread evenly around the target: -2, 0 and +2 semitones, each as two equal
    // pitch points, that is, a flat bend.
    const double offsets[] = { -2.0, 0.0, 2.0 };
    for (size_t i = 0; i < 3; ++i)
    {
        const auto v = rig.noteById (voices[i]);
        EXPECT_EQ (v.noteNumber, 72);
        ASSERT_EQ (v.pitchPoints.size(), 2u);
        EXPECT_NEAR (v.pitchPoints[0].v, offsets[i], 1e-9);
        EXPECT_NEAR (v.pitchPoints[1].v, offsets[i], 1e-9);
    }

    // The strip above y 44 moves the dialog; below it belongs to the controls.
    const auto inDialog = [dialog] (float x, float y) { return dialog->getPosition().toFloat() + juce::Point<float> (x, y); };
    const auto strip = inDialog (200.0f, 43.0f);
    rig.mouse.drag (strip.x, strip.y, strip.x - 50.0f, strip.y - 20.0f);
    // Drag by (-50, -20) from (500, 230) lands at (450, 210).
    EXPECT_EQ (dialog->getPosition(), juce::Point<int> (450, 210));
    const auto below = inDialog (200.0f, 44.0f);
    rig.mouse.drag (below.x, below.y, below.x - 50.0f, below.y - 20.0f);
    // Pressing at y 44 misses the drag strip, so the same drag leaves the dialog where it was.
    EXPECT_EQ (dialog->getPosition(), juce::Point<int> (450, 210));

    // A point drawn into the depth curve shapes the outer voices' detune.
    rig.clickOn (dialog->depthCurve);
    ASSERT_EQ (dialog->depthCurve.getPoints().size(), 3u);
    const auto shaped = rig.generators().unisonPreviewIds;
    ASSERT_EQ (shaped.size(), 3u);
    EXPECT_EQ (rig.noteById (shaped[0]).pitchPoints.size(), 3u);
    EXPECT_EQ (rig.noteById (shaped[1]).pitchPoints.size(), 2u) << "the centre voice stays flat";
    // The top voice's second point drops below its flat +2 semitones.
    EXPECT_LT (rig.noteById (shaped[2]).pitchPoints[1].v, 2.0);

    rig.clickOn (dialog->applyButton);
    EXPECT_EQ (rig.generators().unisonDialog, nullptr);
    // Apply clears the target, so the next opening starts fresh.
    EXPECT_EQ (rig.generators().unisonTargetId, -1);
    EXPECT_EQ (rig.store().getUndoStepCount(), rig.undoAtStart + 1);
    EXPECT_EQ (rig.roll.model.selection.selectedNotes, std::set<int> (shaped.begin(), shaped.end()));
    rig.store().undo();
    EXPECT_EQ (rig.ids(), rig.idsBefore());
    // After the undo the lone note is back with no pitch points, exactly as it was before.
    EXPECT_TRUE (rig.noteById (rig.lone).pitchPoints.empty());
    runMessageLoopFor (30);
}

TEST (UnisonOnRoll, WithoutVoicesApplyKeepsTheNoteAndCancelRestoresIt)
{
    GeneratorRig rig;
    // With no focus note the target is the smallest selected id.
    const int target = rig.chord.front(); // the smallest selected id, no focus
    rig.openUnison();
    EXPECT_EQ (rig.generators().unisonTargetId, target);
    auto* dialog = rig.generators().unisonDialog.get();
    const int focusBefore = rig.roll.model.selection.focusNoteId;

    // Detune 0: no voice at all, the note is out of sight.
    dialog->detuneSlider.setValue (0.0, juce::sendNotificationSync);
    EXPECT_TRUE (rig.generators().unisonPreviewIds.empty());
    // With no voices the target stays out of the store and nothing replaces it.
    EXPECT_EQ (rig.ids(), (std::vector<int> { rig.chord[1], rig.chord[2], rig.lone }));
    EXPECT_TRUE (rig.roll.model.selection.selectedNotes.empty());
    EXPECT_EQ (rig.roll.model.selection.focusNoteId, focusBefore);

    rig.clickOn (dialog->applyButton);
    EXPECT_EQ (rig.generators().unisonDialog, nullptr);
    EXPECT_EQ (rig.ids(), rig.idsBefore());
    EXPECT_EQ (rig.shapes(), rig.shapesBefore());
    // Apply without voices puts the note back under its original id and leaves no undo step.
    EXPECT_EQ (rig.store().getUndoStepCount(), rig.undoAtStart);
    EXPECT_EQ (rig.roll.model.selection.selectedNotes, std::set<int> { target });
    EXPECT_EQ (rig.roll.model.selection.focusNoteId, target);

    // And Cancel with voices shown.
    rig.roll.model.selection.focusNoteId = rig.lone;
    rig.openUnison();
    rig.clickOn (rig.generators().unisonDialog->cancelButton);
    EXPECT_EQ (rig.ids(), rig.idsBefore());
    // Cancel drops the opening's step, and the focus stays on the lone note.
    EXPECT_EQ (rig.store().getUndoStepCount(), rig.undoAtStart);
    EXPECT_EQ (rig.roll.model.selection.focusNoteId, rig.lone);
    runMessageLoopFor (30);
}

// Each dialog's Cancel undoes only its own change while the other dialog's preview stays.
TEST (ArpAndUnisonOnRoll, OpenTogetherEachCancelKeepsTheOthersPreview)
{
    GeneratorRig rig;
    rig.openArp();
    const auto arpShapes = rig.shapes();
    rig.roll.model.selection.focusNoteId = rig.lone;
    rig.openUnison();
    const auto unisonIds = rig.generators().unisonPreviewIds;
    const auto arpIds = rig.generators().arpPreviewIds;

    rig.generators().arpDialog->onCancel();
    for (const int id : unisonIds)
        EXPECT_EQ (rig.noteById (id).noteNumber, 72) << "the unison's voices stay";
    std::vector<Shape> chordBack;
    // Filtering out pitch 72 leaves only chord notes, because the lone note, which is the unison
    // target, is out of the store and its voices are at 72.
    for (const auto& n : rig.store().copyNotes())
        if (n.noteNumber != 72)
            chordBack.push_back ({ n.noteNumber, n.startBeat, n.lengthBeats });
    std::sort (chordBack.begin(), chordBack.end());
    EXPECT_EQ (chordBack, (std::vector<Shape> { { 60, 0.0, 1.0 }, { 64, 0.0, 1.0 }, { 67, 0.0, 1.0 } }));
    // None of the cancelled arpeggio's preview notes remain.
    for (const int id : arpIds)
        for (const auto& n : rig.store().copyNotes())
            EXPECT_NE (n.id, id);

    rig.generators().unisonDialog->onCancel();
    EXPECT_EQ (rig.shapes(), rig.shapesBefore());
    // After both Cancels the store holds exactly as many notes as at the start.
    EXPECT_EQ (rig.store().copyNotes().size(), rig.before.size());
    runMessageLoopFor (30);
}

// ArpDialog without a roll: setting the notes and a preview callback is enough to drive it.
TEST (ArpDialogControls, RateGateTypeAndRandomSeeds)
{
    ArpDialog dialog;
    NoteData held;
    held.noteNumber = 60;
    held.lengthBeats = 1.0;
    NoteData upper = held;
    upper.noteNumber = 67;
    dialog.notes = { held, upper };
    std::vector<NoteData> last;
    // Keeps only the latest preview, so each check sees the result of the last change.
    dialog.onPreview = [&last] (std::vector<NoteData> n) { last = std::move (n); };

    dialog.rateKnob.setValue (6.0, juce::sendNotificationSync);
    dialog.gateKnob.setValue (5.0, juce::sendNotificationSync);
    EXPECT_EQ (dialog.rateReadout.getText(), "1/64");
    EXPECT_EQ (dialog.gateReadout.getText(), "5%");
    ASSERT_FALSE (last.empty());
    // With rate at 1/64 and gate at 5%, the first note is expected to be 0.01 beats long.
    EXPECT_DOUBLE_EQ (last.front().lengthBeats, 0.01);

    dialog.rateKnob.setValue (3.0, juce::sendNotificationSync);
    dialog.gateKnob.setValue (80.0, juce::sendNotificationSync);
    dialog.typeButtons[1].triggerClick();
    // triggerClick posts its click asynchronously, so the loop has to run before the new preview
    // exists.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    ASSERT_GE (last.size(), 2u);
    EXPECT_DOUBLE_EQ (last[1].startBeat, 0.75);
    // The chosen type button gets one colour and the unchosen one another.
    EXPECT_EQ (dialog.typeButtons[1].findColour (juce::TextButton::buttonColourId), juce::Colour (0xff22c55e));
    EXPECT_EQ (dialog.typeButtons[0].findColour (juce::TextButton::buttonColourId), juce::Colour (0xff334155));

    // Each Rand is a new seed, also when Rand is already chosen; rate and
    // gate changes keep the drawn one.
    dialog.setPattern (3);
    // setPattern (3) chooses Rand, which draws a seed.
    const auto firstSeed = dialog.getSeed();
    dialog.setPattern (3);
    EXPECT_NE (dialog.getSeed(), firstSeed);
    const auto seed = dialog.getSeed();
    dialog.gateKnob.setValue (50.0, juce::sendNotificationSync);
    EXPECT_EQ (dialog.getSeed(), seed);
}

// UnisonDialog without a roll: unit switches convert the slider value, and the voice count accepts
// only 2 to 9.
TEST (UnisonDialogControls, UnitsConvertAndTheVoicesReadoutTakesOnlyTwoToNine)
{
    UnisonDialog dialog;
    std::vector<NoteData> last;
    dialog.onPreview = [&last] (std::vector<NoteData> n) { last = std::move (n); };

    struct Case { bool fromCents; double value; bool toCents; double expected; const char* label; };
    const Case cases[] {
        { false, 2.37, true, 237.0, "237 c" },
        { true, 250.0, false, 2.5, "2.50 st" },
        { true, 10.0, false, 10.0, "10.00 st" }, // a cent value of 10 reads as semitones
    };
    for (const auto& c : cases)
    {
        // Each case sets the unit before the value, so the value is read in that unit before the
        // switch converts it.
        dialog.setDetuneUnit (c.fromCents);
        dialog.detuneSlider.setValue (c.value, juce::sendNotificationSync);
        // Switching the unit converts the current value: 2.37 st becomes 237 c, and 250 c becomes
        // 2.50 st.
        dialog.setDetuneUnit (c.toCents);
        EXPECT_NEAR (dialog.detuneSlider.getValue(), c.expected, 1e-9) << c.label;
        EXPECT_EQ (dialog.detuneReadout.getText(), c.label);
    }

    dialog.setDetuneUnit (true);
    dialog.detuneSlider.setValue (150.0, juce::sendNotificationSync);
    ASSERT_EQ (last.size(), 3u);
    // 150 cents reaches the top voice as a 1.5 semitone pitch offset.
    EXPECT_NEAR (last.back().pitchPoints.front().v, 1.5, 1e-9);

    for (const char* ignored : { "12", "x", "1" })
    {
        // An out-of-range or non-numeric entry leaves the voice count at 3 and the typed text as
        // it is.
        dialog.voicesReadout.setText (ignored, juce::sendNotificationSync);
        EXPECT_EQ (dialog.getVoices(), 3) << ignored;
        EXPECT_EQ (dialog.voicesReadout.getText(), ignored);
    }
    // Surrounding spaces are accepted; the readout is rewritten as "5" and the preview grows to
    // five voices.
    dialog.voicesReadout.setText (" 5", juce::sendNotificationSync);
    EXPECT_EQ (dialog.getVoices(), 5);
    EXPECT_EQ (last.size(), 5u);
    EXPECT_EQ (dialog.voicesReadout.getText(), "5");
}

// Destroying the roll while a preview is open leaves that preview in the store under its one undo
// step.
TEST (ArpeggiatorOnRoll, ClosingTheRollWithTheDialogOpenKeepsThePreviewAndItsUndoStep)
{
    NoctavelleAudioProcessor processor;
    auto& store = processor.noteStore;
    std::set<int> chord;
    {
        // The chord is made without an undo step, so the only step later is the one the dialog
        // pushes.
        NoteStore::Transaction edit (store, NoteStore::UndoStep::none);
        chord = { edit.createNote (60, 0.0, 1.0), edit.createNote (64, 0.0, 1.0) };
    }
    auto roll = std::make_unique<PianoRollEditor> (store);
    roll->setSize (1000, 650);
    roll->model.selection.selectedNotes = chord;
    roll->dialogs.showArpDialog();
    ASSERT_TRUE (waitFor ([&roll] { return ! roll->arpUnisonDialogs.arpPreviewIds.empty(); }));
    const auto preview = roll->arpUnisonDialogs.arpPreviewIds;

    // The store belongs to the processor and outlives the roll, so it can be checked after the
    // reset.
    roll.reset();
    runMessageLoopFor (30);
    std::set<int> ids;
    for (const auto& n : store.copyNotes())
        ids.insert (n.id);
    EXPECT_EQ (ids, std::set<int> (preview.begin(), preview.end()));
    // One undo gives back the chord ids, so the dialog's step held the whole change.
    store.undo();
    ids.clear();
    for (const auto& n : store.copyNotes())
        ids.insert (n.id);
    EXPECT_EQ (ids, chord);
}
