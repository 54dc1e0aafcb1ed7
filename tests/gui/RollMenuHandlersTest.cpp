/*
 * Tests that each piano-roll menu handler applies its item to the note store, adds the expected
 * number of undo steps, and sends dialog items to the roll's dialog hooks instead of editing
 * notes. Each test builds a fresh HandlerFixture and calls a handler with a menu id and a target
 * note or point set. It then checks three things: the undo-step change since the fixture's
 * baseline, the log the hooks wrote, and the resulting store or model state. The selection test
 * runs from a table and gives every case its own fixture, so no case sees another's edits.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/NoteStore.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/RollTypes.h"
#include "pianoroll/menus/NoteContextMenuActions.h"
#include "pianoroll/menus/PointMenuActions.h"
#include "pianoroll/menus/SelectionNoteMenu.h"
#include "pianoroll/menus/SelectionNoteMenuActions.h"
#include "pianoroll/menus/SmallNoteMenuActions.h"
#include "pianoroll/menus/SmallNoteMenus.h"
#include "pianoroll/menus/ToolsMenuActions.h"
#include "support/StoreEdit.h"

namespace
{
// A roll without a window over three notes (ids 1..3, the first two
// selected, 1 coloured), whose generator dialog hooks log their calls; the
// panels the roll opens itself keep the hooks the roll assigned.
struct HandlerFixture
{
    // roll (store) needs store declared before roll, so the store is built before the roll binds
    // to it.
    HandlerFixture() : roll (store)
    {
        storeEdit (store).createNote (60, 0, 1);
        storeEdit (store).createNote (67, 2, 2);
        storeEdit (store).createNote (72, 5, 1);
        storeEdit (store).setColours (1, 0xff112233, 0xff112233);
        // Brings the roll's own note copy in line with the store before the selection is set on
        // it.
        roll.refreshFromStore();
        roll.model.selection.selectedNotes = { 1, 2 };
        auto& d = roll.dialogs;
        // Each hook made here appends its name and a space, so several calls read back as, for
        // example, "arp tune ".
        const auto logAs = [this] (std::string name) { return [this, name] { calls += name + " "; }; };
        d.showArpDialog = logAs ("arp");
        d.showTuneDialog = logAs ("tune");
        d.showUnisonDialog = logAs ("unison");
        d.showChopDialog = logAs ("chop");
        d.showStrumDialog = logAs ("strum");
        d.showRampDialog = logAs ("ramp");
        d.showJoinSettingsDialog = logAs ("join");
        d.simplifySelectedNotes = logAs ("simplify");
        d.showPitchLfoDialog = [this] (int id, int a, int b)
        { calls += "lfo " + std::to_string (id) + " " + std::to_string (a) + " " + std::to_string (b) + " "; };
        // Taken after all setup edits, so steps() counts only what the handler under test adds.
        before = store.getUndoStepCount();
    }

    int steps() { return (int) (store.getUndoStepCount() - before); }

    NoteStore store;
    PianoRollEditor roll;
    std::string calls;
    size_t before = 0;
};
} // namespace

TEST (RollMenuHandlers, SelectionMenuItems)
{
    using Id = SelectionNoteMenuId;
    struct Case
    {
        int id;
        int undoSteps;
        std::string calls;
        std::function<bool (HandlerFixture&)> check;
    };
    // Check for items whose whole effect is a hook call, already covered by the undo and log
    // expectations.
    const auto always = [] (HandlerFixture&) { return true; };
    // Selection is notes 1 (pitch 60, beats 0..1) and 2 (pitch 67, beats 2..4). A vertical flip
    // mirrors pitches within 60..67, so note 1 becomes 67. A horizontal flip mirrors within beats
    // 0..4, so note 1 starts at 4 - 1 = 3. Paste with an empty clipboard keeps all three notes and
    // adds no step.
    const Case cases[] = {
        { 0, 0, "", [] (HandlerFixture& f) { return f.store.copyNotes().size() == 3; } },
        { Id::deleteNotes, 1, "", [] (HandlerFixture& f)
          { return f.store.copyNotes().size() == 1 && f.roll.model.selection.selectedNotes.empty(); } },
        { Id::arpeggiate, 0, "arp ", always },
        { Id::join, 1, "", [] (HandlerFixture& f) { return f.store.copyNotes().size() == 2; } },
        { Id::tune, 0, "tune ", always },
        { Id::ghost, 1, "", [] (HandlerFixture& f) { return f.store.findNote (2)->ghosted && ! f.store.findNote (3)->ghosted; } },
        { Id::simplify, 0, "simplify ", always },
        { Id::changeDesign, 0, "", [] (HandlerFixture& f)
          { return f.roll.model.panels.customColours.open && f.roll.model.panels.customColours.noteId == 2; } },
        { Id::resetColour, 1, "", [] (HandlerFixture& f) { return ! f.store.findNote (1)->hasColour; } },
        { Id::unison, 0, "unison ", always },
        { Id::flipVertical, 1, "", [] (HandlerFixture& f) { return f.store.findNote (1)->noteNumber == 67; } },
        { Id::flipHorizontal, 1, "", [] (HandlerFixture& f) { return f.store.findNote (1)->startBeat == 3.0; } },
        { Id::strum, 0, "strum ", always },
        { Id::copy, 0, "", [] (HandlerFixture& f) { return f.roll.model.clipboards.notes.size() == 2; } },
        { Id::cut, 1, "", [] (HandlerFixture& f) { return f.store.copyNotes().size() == 1; } },
        { Id::paste, 0, "", [] (HandlerFixture& f) { return f.store.copyNotes().size() == 3; } },
        { Id::chop, 0, "chop ", always },
    };
    for (const auto& c : cases)
    {
        HandlerFixture f;
        // Note 2 stands for the right-clicked note; changeDesign opens the colour panel on it.
        handleNoteMenuResult (f.roll, 2, c.id);
        EXPECT_EQ (f.steps(), c.undoSteps) << c.id;
        EXPECT_EQ (f.calls, c.calls) << c.id;
        EXPECT_TRUE (c.check (f)) << c.id;
        // What changed the notes is in the roll's copy already.
        EXPECT_EQ (f.roll.notes.size(), f.store.copyNotes().size()) << c.id;
    }
}

TEST (RollMenuHandlers, NoteMenuItems)
{
    using Id = NoteContextMenuId;
    HandlerFixture f;
    // The first three values are what the pitch-LFO hook receives below as "lfo 3 0 1".
    NoteMenuContext context { 3, 0, 1, true, -1 };

    handleNoteContextMenuResult (f.roll, context, Id::resetColour);
    EXPECT_FALSE (f.store.findNote (1)->hasColour);
    EXPECT_EQ (f.steps(), 1);
    // Undo brings the colour back, so the reset was a single undoable step.
    f.store.undo();
    EXPECT_TRUE (f.store.findNote (1)->hasColour);

    // Note 3 is pitch 72; the paste then applies it to both selected notes, 1 and 2.
    handleNoteContextMenuResult (f.roll, context, Id::copyPitch);
    EXPECT_EQ (f.roll.model.menus.pitchClipboard, 72.0);
    handleNoteContextMenuResult (f.roll, context, Id::pastePitch);
    EXPECT_EQ (f.store.findNote (1)->noteNumber, 72);
    EXPECT_EQ (f.store.findNote (2)->noteNumber, 72);

    // Two pitch points are written to note 3 before the hook is called.
    handleNoteContextMenuResult (f.roll, context, Id::lfo);
    EXPECT_EQ (f.store.findNote (3)->pitchPoints.size(), 2u);
    EXPECT_EQ (f.calls, "lfo 3 0 1 ");

    // A second follow on the same note switches following off again.
    handleNoteContextMenuResult (f.roll, context, Id::follow);
    EXPECT_EQ (f.roll.model.follow.followMode, followOneNote);
    EXPECT_EQ (f.roll.model.follow.followNoteId, 3);
    handleNoteContextMenuResult (f.roll, context, Id::follow);
    EXPECT_EQ (f.roll.model.follow.followMode, followOff);

    // The pasted copy lands at the play start beat and becomes the focus note.
    f.roll.model.playback.playStartBeat = 10;
    handleNoteContextMenuResult (f.roll, context, Id::copy);
    handleNoteContextMenuResult (f.roll, context, Id::paste);
    EXPECT_EQ (f.store.findNote (f.roll.model.selection.focusNoteId)->startBeat, 10.0);
}

TEST (RollMenuHandlers, ToolsGhostAndQuickMenus)
{
    HandlerFixture f;
    storeEdit (f.store).setGhosted (3, true);
    handleToolsMenuResult (f.roll, ToolsMenuId::tripletGrid);
    EXPECT_TRUE (f.roll.model.tools.tripletGrid);
    handleToolsMenuResult (f.roll, ToolsMenuId::mpeDefaults);
    EXPECT_TRUE (f.roll.model.expressionDefaults.open);
    handleToolsMenuResult (f.roll, ToolsMenuId::unghostAll);
    EXPECT_FALSE (f.store.findNote (3)->ghosted);
    // This count of 1 means the setGhosted edit above adds no undo step of its own.
    EXPECT_EQ (f.steps(), 1);
    handleToolsMenuResult (f.roll, ToolsMenuId::lfo);
    // The tools-menu LFO targets note 1 and adds one more undo step.
    EXPECT_EQ (f.calls, "lfo 1 0 1 ");
    EXPECT_EQ (f.steps(), 2);

    handleGhostNoteMenuResult (f.roll, 3, GhostNoteMenuId::deleteNote);
    EXPECT_EQ (f.store.findNote (3), nullptr);
    handleQuickNoteMenuResult (f.roll, QuickNoteMenuId::ghost);
    EXPECT_TRUE (f.store.findNote (1)->ghosted);
    // The ghost-menu delete and the quick ghost add one step each, 2 + 2 = 4.
    EXPECT_EQ (f.steps(), 4);
    handleQuickNoteMenuResult (f.roll, QuickNoteMenuId::join);
    // Joining the two remaining notes, 1 and 2, leaves one note.
    EXPECT_EQ (f.store.copyNotes().size(), 1u);
}

TEST (RollMenuHandlers, PointMenuItems)
{
    HandlerFixture f;
    storeEdit (f.store).setPitchPoints (2, { { 0, 0 }, { 0.5, 2.5 }, { 1, 0 } });
    f.roll.refreshFromStore();
    // A point reference pairs a note id with a point index, here note 2's middle point.
    const std::set<PointRef> middle { { 2, 1 } };
    handlePointMenuResult (f.roll, middle, PointContextMenuId::copyPitch);
    // Note 2 sits at pitch 67 and the middle point's value is 2.5, so 67 + 2.5 = 69.5.
    EXPECT_DOUBLE_EQ (f.roll.model.menus.pitchClipboard, 69.5);
    handlePointMenuResult (f.roll, { { 2, 0 } }, PointContextMenuId::pastePitch);
    // Pasted onto point 0, the pitch is stored as its offset from the note, 69.5 - 67 = 2.5.
    EXPECT_DOUBLE_EQ (f.store.findNote (2)->pitchPoints[0].v, 2.5);
    handlePointMenuResult (f.roll, { { 2, 0 }, { 2, 2 } }, PointContextMenuId::addLfo);
    EXPECT_EQ (f.calls, "lfo 2 0 2 ");
    handlePointMenuResult (f.roll, middle, PointContextMenuId::deletePoints);
    EXPECT_EQ (f.store.findNote (2)->pitchPoints.size(), 2u);
    EXPECT_TRUE (f.roll.model.selection.selectedPoints.empty());
}
