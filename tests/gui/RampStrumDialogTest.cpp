/*
 * Drives the ramp and strum generator dialogs on a real piano roll through simulated keys and
 * mouse clicks, checking note timing and curves in the processor's note store after each step.
 * Each test opens a dialog for a selection, waits for its first live preview, changes controls,
 * and then either cancels (notes must match a snapshot exactly and no undo step may appear) or
 * applies (one undo step, with the settings kept for the key's quick repeat). Mouse positions are
 * given in dialog coordinates and mapped into the roll, because the rig's mouse clicks in roll
 * space. A final test builds each generator dialog alone and checks its sliders' look-and-feel.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "engine/NoteStore.h"
#include "gui/generators/PitchPointSliderLookAndFeel.h"
#include "gui/generators/RampDialog.h"
#include "gui/generators/SimplifyDialog.h"
#include "gui/generators/StrumDialog.h"
#include "gui/generators/UnisonDialog.h"
#include "gui/RollMouse.h"
#include "gui/RollTestRig.h"
#include "gui/WaitFor.h"
#include "support/StoreEdit.h"

namespace
{
// Sets only time and value, so expected curves stay short to write; the handle and broken fields
// keep the type's defaults.
PitchPoint point (double t, double v)
{
    PitchPoint p;
    p.t = t;
    p.v = v;
    return p;
}

// Compares every field exactly, handles and the broken flag included, because a cancel or undo
// must restore curves bit for bit, not just approximately.
bool samePoints (const std::vector<PitchPoint>& a, const std::vector<PitchPoint>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].t != b[i].t || a[i].v != b[i].v || a[i].hix != b[i].hix || a[i].hiy != b[i].hiy
            || a[i].hox != b[i].hox || a[i].hoy != b[i].hoy || a[i].broken != b[i].broken)
            return false;
    return true;
}

// Everything a ramp or a strum can touch, exactly.
void expectSameNote (const NoteData& a, const NoteData& b)
{
    EXPECT_EQ (a.noteNumber, b.noteNumber);
    // Each message carries the note id so a failure names which chord note differs.
    EXPECT_EQ (a.startBeat, b.startBeat) << "note " << a.id;
    EXPECT_EQ (a.lengthBeats, b.lengthBeats) << "note " << a.id;
    EXPECT_TRUE (samePoints (a.pitchPoints, b.pitchPoints)) << "pitch curve of note " << a.id;
    EXPECT_TRUE (samePoints (a.pressurePoints, b.pressurePoints)) << "pressure of note " << a.id;
    EXPECT_TRUE (samePoints (a.slidePoints, b.slidePoints)) << "slide of note " << a.id;
    EXPECT_TRUE (samePoints (a.panPoints, b.panPoints)) << "pan of note " << a.id;
}

struct GeneratorRig : RollTestRig
{
    NoteData note (int id)
    {
        // Returns a copy, so a test's snapshot is not changed by later edits to the store.
        if (const auto* n = processor.noteStore.findNote (id))
            return *n;
        // A missing id is a non-fatal failure and gives a default note, so the rest of the test
        // still runs.
        ADD_FAILURE() << "no note " << id;
        return {};
    }

    // Tests compare this count before and after to prove that previews push no undo step and that
    // each apply or repeat pushes exactly one.
    size_t undoSteps() { return processor.noteStore.getUndoStepCount(); }

    void select (std::set<int> ids)
    {
        // Writes the selection straight into the model rather than by mouse, so the dialogs see it
        // without any roll interaction.
        roll.model.selection.selectedNotes = std::move (ids);
    }

    // A click at a point of a dialog, given in the dialog's own coordinates.
    void clickIn (juce::Component& dialog, float x, float y)
    {
        // Maps the dialog-local point into the roll's space, where the rig's mouse acts.
        const auto at = roll.getLocalPoint (&dialog, juce::Point<float> (x, y));
        mouse.click (at.x, at.y);
    }

    void clickOn (juce::Component& c)
    {
        // Clicks the centre of the component's bounds after mapping them into the roll.
        const auto at = roll.getLocalArea (&c, c.getLocalBounds()).getCentre().toFloat();
        mouse.click (at.x, at.y);
    }

    RollMouse mouse { roll };
};

// A chord at beat 1: the top note has curve points against its start and a
// pressure lane, which a strum moves and a restore of timing alone would not
// bring back.
struct ChordRig : GeneratorRig
{
    // Three notes at pitches 60, 64 and 67, each starting at beat 1 and lasting one beat.
    ChordRig()
    {
        low = addNote (60, 1, 1);
        mid = addNote (64, 1, 1);
        top = addNote (67, 1, 1);
        storeEdit (processor.noteStore).setPitchPoints (top, { point (0, 2), point (0.05, 0), point (1, 0) });
        storeEdit (processor.noteStore).setPressurePoints (top, { point (0, 0.2), point (0.1, 0.9), point (1, 0.5) });
        // The curves were written straight to the store, so the roll's own notes are refreshed to
        // match before the snapshot and selection are taken.
        roll.refreshFromStore();
        before = { note (low), note (mid), note (top) };
        select ({ low, mid, top });
    }

    StrumDialog& dialog()
    {
        auto* d = roll.strumDialogs.getDialog();
        EXPECT_NE (d, nullptr);
        return *d;
    }

    // Stay -1 until the constructor assigns the ids addNote returned.
    int low = -1, mid = -1, top = -1;
    std::vector<NoteData> before;
};
} // namespace

//==============================================================================
TEST (RampDialogOnTheRoll, PreviewsAtOnceFollowsItsControlsAndCancelRestoresExactly)
{
    GeneratorRig rig;
    const int bare = rig.addNote (60, 2, 1);
    const int curved = rig.addNote (64, 4, 2);
    storeEdit (rig.processor.noteStore).setPitchPoints (curved, { point (0, 0), point (0.5, 1), point (1, 0) });
    storeEdit (rig.processor.noteStore).setPressurePoints (curved, { point (0, 0.3), point (1, 0.7) });
    rig.roll.refreshFromStore();
    const auto bareBefore = rig.note (bare), curvedBefore = rig.note (curved);
    const auto steps = rig.undoSteps();
    rig.select ({ bare, curved });

    ASSERT_TRUE (rig.press ('r', juce::ModifierKeys::ctrlModifier));
    auto* dialog = rig.roll.rampDialogs.getDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_TRUE (dialog->isShowing());
    EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> (500, 105, 480, 475));

    // Depth 7 over the slider's 1 beat, once its first notice has arrived.
    ASSERT_TRUE (waitFor ([&] { return rig.note (bare).pitchPoints.size() == 2; }));
    // The preview starts at minus half the depth and rises to 0 at the ramp's end: depth 7 gives
    // -3.5 at t 0.
    EXPECT_TRUE (samePoints (rig.note (bare).pitchPoints, { point (0, -3.5), point (1, 0) }));
    EXPECT_DOUBLE_EQ (dialog->time, 1.0);
    EXPECT_EQ (dialog->timeReadout.getText(), "500ms");
    EXPECT_EQ (rig.undoSteps(), steps) << "a preview pushes no undo step";

    // The pill toggles to End, which mirrors the shape so the ramp ends at -1 instead of starting
    // there.
    rig.clickIn (*dialog, 96, 74); // "End"
    EXPECT_TRUE (dialog->atEnd);
    rig.clickIn (*dialog, 96, 74); // a second time: mirrored once only
    EXPECT_TRUE (samePoints (dialog->shapeCanvas.getPoints(), { point (0, 0), point (1, -1) }));
    // After the mirror the bare note's curve runs from 0 down to -3.5.
    EXPECT_DOUBLE_EQ (rig.note (bare).pitchPoints.back().v, -3.5);
    EXPECT_DOUBLE_EQ (rig.note (bare).pitchPoints.front().v, 0.0);

    // With Extend MIDI on, each note grows by the one-beat ramp time: bare 1 + 1 = 2, curved 2 + 1
    // = 3.
    rig.clickIn (*dialog, 172, 358); // "Extend MIDI" On
    EXPECT_TRUE (dialog->extendMidi);
    EXPECT_DOUBLE_EQ (rig.note (bare).lengthBeats, 2.0);
    EXPECT_DOUBLE_EQ (rig.note (curved).lengthBeats, 3.0);

    rig.clickOn (dialog->cancelButton);
    // Cancel removes the dialog from the roll and puts back both notes, curve and pressure lanes
    // included, without touching the undo history.
    EXPECT_EQ (rig.roll.rampDialogs.getDialog(), nullptr);
    EXPECT_EQ (rig.roll.getNumChildComponents(), 0);
    expectSameNote (rig.note (bare), bareBefore);
    expectSameNote (rig.note (curved), curvedBefore);
    EXPECT_EQ (rig.undoSteps(), steps);
    // The roll's own copy of the notes is restored too, not only the store.
    expectSameNote (rig.roll.notes.front(), bareBefore);
    runMessageLoopFor (30); // the posted deletion runs after the click returned
}

TEST (RampDialogOnTheRoll, TheDepthSliderPreviewsAndApplyIsOneUndoStepThatQuickRampRepeats)
{
    GeneratorRig rig;
    const int id = rig.addNote (60, 0, 1);
    const auto steps = rig.undoSteps();
    rig.select ({ id });
    rig.roll.dialogs.showRampDialog();
    auto* dialog = rig.roll.rampDialogs.getDialog();
    ASSERT_NE (dialog, nullptr);
    ASSERT_TRUE (waitFor ([&] { return ! rig.note (id).pitchPoints.empty(); }));

    // A drag along the depth slider past its right end: depth 48.
    const auto slider = rig.roll.getLocalArea (&dialog->depthSlider, dialog->depthSlider.getLocalBounds()).toFloat();
    // The drag ends beyond the slider, so the depth is held at its top value of 48.
    rig.mouse.drag (slider.getCentreX(), slider.getCentreY(), slider.getRight() + 40, slider.getCentreY());
    EXPECT_DOUBLE_EQ (dialog->getDepth(), 48.0);
    EXPECT_EQ (dialog->depthReadout.getText(), "48.0");
    // The canvas snap rows follow the depth: 24 rows at depth 48.
    EXPECT_EQ (dialog->shapeCanvas.snapStepsY, 24);
    // Half of 48 gives the -24 start.
    EXPECT_TRUE (samePoints (rig.note (id).pitchPoints, { point (0, -24), point (1, 0) }));

    rig.clickOn (dialog->applyButton);
    EXPECT_EQ (rig.roll.rampDialogs.getDialog(), nullptr);
    EXPECT_EQ (rig.undoSteps(), steps + 1);
    EXPECT_TRUE (samePoints (rig.note (id).pitchPoints, { point (0, -24), point (1, 0) }));
    // The applied ramp is remembered with its shape scaled back to the unit range, (0, -1) to (1,
    // 0), separate from depth and time.
    const auto& last = rig.roll.model.generators.lastRamp;
    EXPECT_DOUBLE_EQ (last.depth, 48.0);
    EXPECT_DOUBLE_EQ (last.time, 1.0);
    EXPECT_TRUE (samePoints (last.shape, { point (0, -1), point (1, 0) }));

    rig.processor.noteStore.undo();
    EXPECT_TRUE (rig.note (id).pitchPoints.empty());

    // The key without Ctrl repeats the applied ramp, one step each time.
    rig.roll.refreshFromStore();
    ASSERT_TRUE (rig.type ('r'));
    // After the undo, steps + 1 here shows the repeat added a single step and opened no dialog.
    EXPECT_TRUE (samePoints (rig.note (id).pitchPoints, { point (0, -24), point (1, 0) }));
    EXPECT_EQ (rig.roll.rampDialogs.getDialog(), nullptr);
    EXPECT_EQ (rig.undoSteps(), steps + 1);
    runMessageLoopFor (30);
}

TEST (RampDialogOnTheRoll, SnapRowTimesAndTheHiddenSeedButton)
{
    GeneratorRig rig;
    const int id = rig.addNote (60, 0, 1);
    rig.select ({ id });
    rig.roll.dialogs.showRampDialog();
    auto* dialog = rig.roll.rampDialogs.getDialog();
    ASSERT_NE (dialog, nullptr);
    ASSERT_TRUE (waitFor ([&] { return ! rig.note (id).pitchPoints.empty(); }));

    // FREE: where the quick row would be, the time slider answers instead.
    rig.clickIn (*dialog, 30, 310);
    EXPECT_TRUE (dialog->freeTime);
    EXPECT_LT (dialog->time, 0.25);

    rig.clickIn (*dialog, 92, 278); // FREE/SNAP
    EXPECT_FALSE (dialog->freeTime);
    EXPECT_FALSE (dialog->timeSlider.isVisible());
    // A quarter-beat time makes the ramp reach 0 at t 0.25 and then hold flat to the end, at the
    // default depth 7 (start -3.5).
    rig.clickIn (*dialog, 200, 312); // "1/4", the third cell
    EXPECT_DOUBLE_EQ (dialog->time, 0.25);
    EXPECT_TRUE (samePoints (rig.note (id).pitchPoints, { point (0, -3.5), point (0.25, 0), point (1, 0) }));

    const int seed = dialog->seed;
    // With random depth off this spot hits no button, so the seed stays as it was.
    rig.clickIn (*dialog, 295, 393); // New Seed, not there while random depth is off
    EXPECT_EQ (dialog->seed, seed);
    rig.clickIn (*dialog, 172, 393); // "Rand. Depth" On
    EXPECT_TRUE (dialog->randomDepth);
    rig.clickIn (*dialog, 295, 393);
    EXPECT_NE (dialog->seed, seed);

    rig.clickOn (dialog->cancelButton);
    EXPECT_TRUE (rig.note (id).pitchPoints.empty());
    runMessageLoopFor (30);
}

TEST (RampDialogOnTheRoll, TypedDepthsAndTheTitleStrip)
{
    GeneratorRig rig;
    const int id = rig.addNote (60, 0, 1);
    rig.select ({ id });
    rig.roll.dialogs.showRampDialog();
    auto* dialog = rig.roll.rampDialogs.getDialog();
    ASSERT_NE (dialog, nullptr);
    ASSERT_TRUE (waitFor ([&] { return ! rig.note (id).pitchPoints.empty(); }));

    struct Typed { const char* text; double depth; };
    // Text that is not a number, or a value outside the accepted range, leaves the depth
    // unchanged, and the readout is rewritten to the kept value with one decimal. The cases show
    // that 1 and 48 are accepted and 0.5 and 60 are not, and that spaces around a number are
    // ignored.
    for (const auto& c : { Typed { "12.5", 12.5 }, Typed { "abc", 12.5 }, Typed { "60", 12.5 }, Typed { "9x", 12.5 },
                           Typed { " 1 ", 1.0 }, Typed { "0.5", 1.0 }, Typed { "48", 48.0 } })
    {
        dialog->depthReadout.setText (c.text, juce::sendNotificationSync);
        EXPECT_DOUBLE_EQ (dialog->getDepth(), c.depth) << c.text;
        EXPECT_EQ (dialog->depthReadout.getText(), juce::String (c.depth, 1)) << c.text;
    }
    // The last typed depth, 48, previews as -24.
    EXPECT_DOUBLE_EQ (rig.note (id).pitchPoints.front().v, -24.0);

    // A press above y 40 drags the dialog, even over where a pill would be.
    const auto from = dialog->getPosition();
    // The press at y 39 is in the title strip: it moves the dialog by the exact drag offset and
    // does not toggle the End pill beneath.
    const auto grip = rig.roll.getLocalPoint (dialog, juce::Point<float> (96, 39));
    rig.mouse.drag (grip.x, grip.y, grip.x - 100, grip.y + 50);
    EXPECT_EQ (dialog->getPosition(), from + juce::Point<int> (-100, 50));
    EXPECT_FALSE (dialog->atEnd);

    rig.clickOn (dialog->cancelButton);
    runMessageLoopFor (30);
}

TEST (RampDialogOnTheRoll, OpeningAgainStartsFromThePreviewWithoutAnUndoStep)
{
    GeneratorRig rig;
    const int id = rig.addNote (60, 0, 1);
    const auto steps = rig.undoSteps();
    rig.select ({ id });
    rig.roll.dialogs.showRampDialog();
    ASSERT_TRUE (waitFor ([&] { return ! rig.note (id).pitchPoints.empty(); }));
    const auto previewed = rig.note (id);

    // A second open reuses the one dialog and takes the current preview as its starting point.
    rig.roll.dialogs.showRampDialog();
    EXPECT_EQ (rig.roll.getNumChildComponents(), 1);
    EXPECT_EQ (rig.undoSteps(), steps);
    rig.clickOn (rig.roll.rampDialogs.getDialog()->cancelButton);
    // So cancel now returns to the previewed curve, not to the bare note.
    expectSameNote (rig.note (id), previewed);
    runMessageLoopFor (30);
}

//==============================================================================
TEST (StrumDialogOnTheRoll, OpensWithAnUpStrumAndCancelGivesBackWholeNotes)
{
    ChordRig rig;
    const auto steps = rig.undoSteps();
    // With no stored strum, the key opens the dialog instead of repeating.
    ASSERT_TRUE (rig.type ('g')); // nothing applied yet: the key opens the dialog
    auto& dialog = rig.dialog();
    EXPECT_EQ (dialog.getBounds(), juce::Rectangle<int> (500, 180, 480, 400));

    ASSERT_TRUE (waitFor ([&] { return rig.note (rig.top).startBeat > 1.0; }));
    EXPECT_DOUBLE_EQ (rig.note (rig.low).startBeat, 1.0);
    // The default up strum spreads starts by 1/16 beat per note, 1/8 over the two gaps, low to
    // high.
    EXPECT_DOUBLE_EQ (rig.note (rig.mid).startBeat, 1.0625);
    EXPECT_DOUBLE_EQ (rig.note (rig.top).startBeat, 1.125);
    // The top note starts 0.125 later and keeps its end at beat 2, so its length is 1 - 0.125.
    EXPECT_DOUBLE_EQ (rig.note (rig.top).lengthBeats, 0.875) << "Maintain keeps the end";
    // The 0.125-beat amount is 62.5 ms at the 500 ms per beat seen in the ramp readout, shown
    // rounded as 63ms.
    EXPECT_EQ (dialog.amountReadout.getText(), "63ms");
    EXPECT_EQ (rig.undoSteps(), steps);

    rig.clickOn (dialog.cancelButton);
    EXPECT_EQ (rig.roll.strumDialogs.getDialog(), nullptr);
    EXPECT_EQ (rig.roll.getNumChildComponents(), 0);
    for (const auto& n : rig.before)
        expectSameNote (rig.note (n.id), n);
    EXPECT_EQ (rig.undoSteps(), steps);
    runMessageLoopFor (30);
}

TEST (StrumDialogOnTheRoll, ControlsPreviewLiveAndApplyIsOneUndoStepThatArmsQuickStrum)
{
    ChordRig rig;
    const auto steps = rig.undoSteps();
    rig.roll.dialogs.showStrumDialog();
    auto& dialog = rig.dialog();
    ASSERT_TRUE (waitFor ([&] { return rig.note (rig.top).startBeat > 1.0; }));

    // Down reverses the order: the top note stays at beat 1 and the low note moves last.
    rig.clickIn (dialog, 189, 74); // "Down"
    EXPECT_DOUBLE_EQ (rig.note (rig.top).startBeat, 1.0);
    EXPECT_DOUBLE_EQ (rig.note (rig.low).startBeat, 1.125);
    // The quarter-beat cell sets both the amount and the slider, so the low note starts at 1.25
    // and Maintain shortens it to 0.75.
    rig.clickIn (dialog, 278, 276); // "1/4"
    EXPECT_DOUBLE_EQ (dialog.amount, 0.25);
    EXPECT_DOUBLE_EQ (dialog.amountSlider.getValue(), 0.25);
    EXPECT_DOUBLE_EQ (rig.note (rig.low).startBeat, 1.25);
    EXPECT_DOUBLE_EQ (rig.note (rig.low).lengthBeats, 0.75);
    // Extend keeps the full length, so the end moves out with the start instead.
    rig.clickIn (dialog, 256, 322); // "Extend"
    EXPECT_DOUBLE_EQ (rig.note (rig.low).lengthBeats, 1.0);
    EXPECT_EQ (rig.undoSteps(), steps);

    rig.clickOn (dialog.applyButton);
    EXPECT_EQ (rig.roll.strumDialogs.getDialog(), nullptr);
    EXPECT_EQ (rig.undoSteps(), steps + 1);
    EXPECT_DOUBLE_EQ (rig.note (rig.low).startBeat, 1.25);
    const auto& last = rig.roll.model.generators.lastStrum;
    // Direction 1 is Down, keepEnd false records Extend, and stored arms the key for quick
    // repeats.
    EXPECT_EQ (last.direction, 1);
    EXPECT_DOUBLE_EQ (last.amount, 0.25);
    EXPECT_FALSE (last.keepEnd);
    EXPECT_TRUE (last.stored);

    // Now the key repeats the strum without a dialog.
    rig.roll.refreshFromStore();
    ASSERT_TRUE (rig.type ('g'));
    EXPECT_EQ (rig.roll.strumDialogs.getDialog(), nullptr);
    EXPECT_EQ (rig.undoSteps(), steps + 2);
    // The repeat strums the already strummed notes again: 1.25 + 0.25 = 1.5.
    EXPECT_DOUBLE_EQ (rig.note (rig.low).startBeat, 1.5);

    // Two undos, one for the repeat and one for the apply, give back the original chord.
    rig.processor.noteStore.undo();
    rig.processor.noteStore.undo();
    for (const auto& n : rig.before)
        expectSameNote (rig.note (n.id), n);
    runMessageLoopFor (30);
}

TEST (StrumDialogOnTheRoll, EachRandomPressIsANewOrder)
{
    ChordRig rig;
    rig.roll.dialogs.showStrumDialog();
    auto& dialog = rig.dialog();
    ASSERT_TRUE (waitFor ([&] { return rig.note (rig.top).startBeat > 1.0; }));

    // Random is direction 2, and each press draws a new seed, so the note order changes.
    rig.clickIn (dialog, 254, 74); // "Random"
    const int first = dialog.seed;
    const auto firstStarts = std::vector<double> { rig.note (rig.low).startBeat, rig.note (rig.mid).startBeat, rig.note (rig.top).startBeat };
    rig.clickIn (dialog, 254, 74);
    EXPECT_EQ (dialog.direction, 2);
    EXPECT_NE (dialog.seed, first);
    const auto secondStarts = std::vector<double> { rig.note (rig.low).startBeat, rig.note (rig.mid).startBeat, rig.note (rig.top).startBeat };
    EXPECT_NE (firstStarts, secondStarts);

    const int kept = dialog.seed;
    // Up (0) and Down (1) leave the seed as it was.
    rig.clickIn (dialog, 130, 74); // "Up" and "Down" keep the seed
    EXPECT_EQ (dialog.direction, 0);
    EXPECT_EQ (dialog.seed, kept);
    rig.clickIn (dialog, 189, 74);
    EXPECT_EQ (dialog.direction, 1);
    EXPECT_EQ (dialog.seed, kept);
    rig.clickOn (dialog.cancelButton);
    runMessageLoopFor (30);
}

TEST (GeneratorDialogSliders, AreAllDrawnWithTheGreenThumbLook)
{
    // Each dialog is built alone, without a roll, to check only how its sliders are drawn.
    RampDialog ramp;
    StrumDialog strum;
    UnisonDialog unison;
    SimplifyDialog simplify;
    const std::pair<const char*, juce::Slider*> sliders[] = {
        { "ramp depth", &ramp.depthSlider },       { "ramp time", &ramp.timeSlider },
        { "strum amount", &strum.amountSlider },   { "unison voices", &unison.voicesSlider },
        { "unison detune", &unison.detuneSlider }, { "simplify points", &simplify.getSlider() },
    };
    // The dynamic_cast succeeds only when the slider's look-and-feel is a
    // PitchPointSliderLookAndFeel or derives from it.
    for (const auto& [name, slider] : sliders)
        EXPECT_NE (dynamic_cast<PitchPointSliderLookAndFeel*> (&slider->getLookAndFeel()), nullptr) << name;
}
