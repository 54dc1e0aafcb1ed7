/*
 * Drives the join settings dialog through simulated mouse clicks on the piano roll and checks what
 * each click writes into the roll model and the note store. Each test opens the dialog, either by
 * the Ctrl+J shortcut or through the dialogs helper, and reaches it through dialog(). Parts of the
 * dialog are clicked by mapping their dialog-local centres into roll coordinates. Every test ends
 * by clicking Done and running the message loop, so the dialog's posted deletion finishes before
 * the rig goes.
 */
#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "engine/NoteStore.h"
#include "gui/generators/JoinSettingsDialog.h"
#include "gui/RollMouse.h"
#include "gui/RollTestRig.h"
#include "gui/WaitFor.h"

namespace
{
struct JoinRig : RollTestRig
{
    JoinSettingsDialog& dialog()
    {
        auto* d = roll.joinSettingsDialog.getDialog();
        EXPECT_NE (d, nullptr);
        return *d;
    }

    // Grid and range cells are given in the dialog's own coordinates, so their centre is mapped
    // into the roll, whose space the mouse clicks in.
    void clickAt (juce::Rectangle<float> area)
    {
        auto& d = dialog();
        const auto at = roll.getLocalPoint (&d, area.getCentre());
        mouse.click (at.x, at.y);
    }

    // Same mapping for a child component such as a button: the centre of its local bounds,
    // converted into roll coordinates.
    void clickOn (juce::Component& part)
    {
        const auto at = roll.getLocalPoint (&part, part.getLocalBounds().getCentre().toFloat());
        mouse.click (at.x, at.y);
    }

    RollMouse mouse { roll };
};

// Grid cell indices: the first test shows cell 7 setting 4 beats, cell 0 the Instant length of
// 0.01 and cell 4 half a beat.
constexpr int gridFour = 7, gridInstant = 0, gridHalf = 4;
} // namespace

TEST (JoinSettingsDialog, TheGridSetsTheLengthAndDoneSwitchesRandomizeOff)
{
    JoinRig rig;
    auto& settings = rig.roll.model.generators;
    // A stored random range of 2 to 4 beats, which the dialog does not show on opening and which
    // Done replaces.
    settings.joinRand = true;
    settings.joinRMin = 2.0;
    settings.joinRMax = 4.0;

    ASSERT_TRUE (rig.type ('j', juce::ModifierKeys::ctrlModifier));
    auto& d = rig.dialog();
    EXPECT_FALSE (d.randomize) << "always opens with Randomize off";
    EXPECT_EQ (d.getHeight(), 252);

    rig.clickAt (d.gridCell (gridFour));
    EXPECT_DOUBLE_EQ (settings.joinLen, 4.0) << "at the click";
    EXPECT_EQ (d.valueText(), "4.000 beats");
    // The value text follows the grid: 4 beats prints with three decimals, while 0.01 prints as
    // Instant.
    rig.clickAt (d.gridCell (gridInstant));
    EXPECT_DOUBLE_EQ (settings.joinLen, 0.01);
    EXPECT_EQ (d.valueText(), "Instant");
    rig.clickAt (d.gridCell (gridHalf));

    // Done closes the dialog and leaves the roll with no children. It writes randomize off and
    // resets the range to 0.01 to 1, keeping the half-beat length from the last grid click.
    rig.clickOn (d.doneButton);
    EXPECT_EQ (rig.roll.joinSettingsDialog.getDialog(), nullptr);
    EXPECT_EQ (rig.roll.getNumChildComponents(), 0);
    EXPECT_FALSE (settings.joinRand);
    EXPECT_DOUBLE_EQ (settings.joinRMin, 0.01);
    EXPECT_DOUBLE_EQ (settings.joinRMax, 1.0);
    EXPECT_DOUBLE_EQ (settings.joinLen, 0.5);
    runMessageLoopFor (30); // the posted deletion
}

TEST (JoinSettingsDialog, TheRangeEndsPushEachOther)
{
    JoinRig rig;
    rig.roll.dialogs.showJoinSettingsDialog();
    auto& d = rig.dialog();
    rig.clickAt (d.onBox());
    ASSERT_TRUE (d.randomize);
    EXPECT_EQ (d.getHeight(), 248);
    EXPECT_EQ (d.valueText(), juce::String (juce::CharPointer_UTF8 ("Inst \xe2\x80\x93 1")));

    rig.clickAt (d.rangeCell (false, 6)); // Min "2" lifts the max to it
    EXPECT_EQ (d.maxIndex, 6);
    rig.clickAt (d.rangeCell (true, 3));  // Max "1/4" lowers the min to it
    EXPECT_EQ (d.minIndex, 3);
    EXPECT_DOUBLE_EQ (d.randMin, 0.25);
    EXPECT_DOUBLE_EQ (d.randMax, 0.25);
    EXPECT_EQ (d.valueText(), juce::String (juce::CharPointer_UTF8 ("1/4 \xe2\x80\x93 1/4")));

    rig.clickAt (d.offBox());
    EXPECT_FALSE (d.randomize);
    EXPECT_EQ (d.getHeight(), 252);
    rig.clickOn (d.doneButton);
    runMessageLoopFor (30);
}

TEST (JoinSettingsDialog, JoinMergesTheSelectionWithAFreshSeedAndStaysOpen)
{
    JoinRig rig;
    const auto a = rig.addNote (60, 0.0, 1.0);
    const auto b = rig.addNote (67, 1.0, 1.0);
    rig.roll.model.selection.selectedNotes = { a, b };
    rig.roll.dialogs.showJoinSettingsDialog();
    auto& d = rig.dialog();
    rig.clickAt (d.onBox());
    // Max cell 7, read back after Join as a 4-beat maximum with randomize on.
    rig.clickAt (d.rangeCell (true, 7));
    rig.roll.model.menus.joinSeed = 42;
    const auto steps = rig.processor.noteStore.getUndoStepCount();

    rig.clickOn (d.joinButton);
    const auto notes = rig.processor.noteStore.copyNotes();
    ASSERT_EQ (notes.size(), 1u);
    EXPECT_EQ (rig.roll.model.selection.selectedNotes, std::set<int> { notes.front().id });
    EXPECT_EQ (rig.processor.noteStore.getUndoStepCount(), steps + 1);
    EXPECT_TRUE (rig.roll.model.generators.joinRand);
    EXPECT_DOUBLE_EQ (rig.roll.model.generators.joinRMax, 4.0);
    EXPECT_NE (rig.roll.model.menus.joinSeed, 42u) << "each Join draws its own seed";
    EXPECT_EQ (rig.roll.joinSettingsDialog.getDialog(), &d) << "stays open for the next join";

    rig.clickOn (d.doneButton);
    runMessageLoopFor (30);
}

TEST (JoinSettingsDialog, JoinStaysDisabledWithoutASelectionAtOpening)
{
    JoinRig rig;
    const auto a = rig.addNote (60, 0.0, 1.0);
    const auto b = rig.addNote (67, 1.0, 1.0);
    rig.roll.dialogs.showJoinSettingsDialog();
    auto& d = rig.dialog();
    // Selecting only after opening leaves Join disabled, so its click merges nothing.
    rig.roll.model.selection.selectedNotes = { a, b };
    rig.clickOn (d.joinButton);
    EXPECT_EQ (rig.processor.noteStore.copyNotes().size(), 2u);
    rig.clickOn (d.doneButton);
    runMessageLoopFor (30);
}
