#include <gtest/gtest.h>

#include "engine/NoteStore.h"
#include "pianoroll/RollTypes.h"
#include "gui/CreatedEditorRig.h"
#include "support/StoreEdit.h"

// The right button on the note area of the editor the processor creates:
// the erase stroke, the Stamp tool's Quick Delete stroke, ghost painting and
// the Quick Delete hold, each from real mouse events.

namespace
{
// Three notes in a row on pitch 60, at beats 1, 4 and 7.
struct RowOfNotes : CreatedEditorRig
{
    RowOfNotes()
    {
        for (int i = 0; i < 3; ++i)
            ids[i] = addNote (60, 1.0 + 3.0 * i, 2.0);
    }

    size_t noteCount() { return processor.noteStore.copyNotes().size(); }
    bool isGhosted (int id) { return processor.noteStore.findNote (id)->ghosted; }

    int ids[3] {};
};
} // namespace

TEST (RollRightButton, ADragFromEmptySpaceErasesTheNotesItCrossesInOneUndoStep)
{
    for (const int mode : { 0, 1 })
    {
        SCOPED_TRACE (mode == 0 ? "Context Menu" : "Quick Delete");
        RowOfNotes e;
        getAppSettings().setRightClickMode (mode);
        auto& store = e.processor.noteStore;
        const auto steps = store.getUndoStepCount();

        // From the empty beat 0 across the first two notes.
        e.drag (e.at (60, 0.2), e.at (60, 5.0), true);
        EXPECT_EQ (store.findNote (e.ids[0]), nullptr);
        EXPECT_EQ (store.findNote (e.ids[1]), nullptr);
        EXPECT_NE (store.findNote (e.ids[2]), nullptr);
        EXPECT_EQ (store.getUndoStepCount(), steps + 1);
        EXPECT_EQ (openPopupMenus(), 0);

        store.undo();
        EXPECT_EQ (e.noteCount(), 3u);
    }
}

TEST (RollRightButton, AStillRightClickOnEmptySpaceErasesNothingAndOnANoteStillOpensItsMenu)
{
    RowOfNotes e;
    getAppSettings().setRightClickMode (0);
    const auto empty = e.at (60, 0.2);
    e.mouse->click (empty.x, empty.y, true);
    EXPECT_EQ (e.noteCount(), 3u);
    EXPECT_FALSE (e.roll().model.drags.erasing);

    e.mouse->pause();
    const auto onNote = e.at (60, 2.0);
    e.mouse->click (onNote.x, onNote.y, true);
    EXPECT_TRUE (waitFor ([] { return openPopupMenus() == 1; }));
    EXPECT_EQ (e.noteCount(), 3u);
}

TEST (RollRightButton, TheStampToolInQuickDeleteDeletesAtThePressAndAlongTheDrag)
{
    RowOfNotes e;
    getAppSettings().setRightClickMode (1);
    e.roll().model.tools.currentTool = stampTool;
    auto& store = e.processor.noteStore;
    const auto steps = store.getUndoStepCount();

    const auto from = e.at (60, 2.0), to = e.at (60, 5.0);
    e.mouse->press (from.x, from.y, true);
    EXPECT_EQ (store.findNote (e.ids[0]), nullptr);
    e.mouse->move (to.x, to.y);
    e.mouse->release (to.x, to.y);
    EXPECT_EQ (store.findNote (e.ids[1]), nullptr);
    EXPECT_NE (store.findNote (e.ids[2]), nullptr);

    // The press and its drag are one step.
    EXPECT_EQ (store.getUndoStepCount(), steps + 1);
    store.undo();
    EXPECT_EQ (e.noteCount(), 3u);
}

TEST (RollRightButton, ARightDoublePressPaintsTheFirstNotesOppositeGhostStateOverTheDrag)
{
    RowOfNotes e;
    getAppSettings().setRightClickMode (0);
    auto& store = e.processor.noteStore;
    // The middle note is ghosted already; the first note reached is not.
    storeEdit (store).setGhosted (e.ids[1], true);
    e.roll().refreshFromStore();
    const auto steps = store.getUndoStepCount();

    // Double press on empty space, then over all three notes and back over
    // the first: each is painted once, ghosted like the first would be.
    const auto start = e.at (60, 0.2);
    e.mouse->click (start.x, start.y, true);
    e.mouse->press (start.x, start.y, true);
    for (const auto beat : { 2.0, 5.0, 8.0, 2.0 })
    {
        const auto p = e.at (60, beat);
        e.mouse->move (p.x, p.y);
    }
    const auto end = e.at (60, 2.0);
    e.mouse->release (end.x, end.y);

    EXPECT_EQ (e.noteCount(), 3u);
    for (const auto id : e.ids)
        EXPECT_TRUE (e.isGhosted (id)) << id;
    EXPECT_EQ (store.getUndoStepCount(), steps + 1);
    EXPECT_EQ (openPopupMenus(), 0);

    store.undo();
    EXPECT_FALSE (e.isGhosted (e.ids[0]));
    EXPECT_TRUE (e.isGhosted (e.ids[1]));
    EXPECT_FALSE (e.isGhosted (e.ids[2]));
}

TEST (RollRightButton, AQuickDeletePressHeld250MsOpensTheMenuWhileHeldAndKeepsTheNote)
{
    struct Case
    {
        double heldMs;
        bool menuWhileHeld;
    };
    for (const auto c : { Case { 249.0, false }, Case { 250.0, true } })
    {
        SCOPED_TRACE (c.heldMs);
        RowOfNotes e;
        getAppSettings().setRightClickMode (1);
        const auto p = e.at (60, 2.0);
        e.mouse->press (p.x, p.y, true);
        e.clock.advance (c.heldMs);
        // The editor's own timer ticks meanwhile.
        if (c.menuWhileHeld)
            EXPECT_TRUE (waitFor ([] { return openPopupMenus() == 1; }));
        else
            runMessageLoopFor (200);
        EXPECT_EQ (openPopupMenus(), c.menuWhileHeld ? 1 : 0);

        e.mouse->release (p.x, p.y);
        EXPECT_EQ (e.processor.noteStore.findNote (e.ids[0]) == nullptr, ! c.menuWhileHeld);
        juce::PopupMenu::dismissAllActiveMenus();
        EXPECT_TRUE (waitFor ([] { return openPopupMenus() == 0; }));
    }
}
