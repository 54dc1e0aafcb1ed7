/*
 * Exercises RightClickPress in the two right-click modes set in the global app settings. In mode 0
 * a press opens or arms context menus. In mode 1 a short click deletes, and a menu opens only
 * after a hold. Each test builds the fixture, presses at positions from xOf and centreOf, and
 * reads the store and the model's menus, selection and drag flags. Hold time comes from a manual
 * clock that the test advances, with checkHold standing in for the editor tick.
 */
#include <gtest/gtest.h>

#include "engine/NoteStore.h"
#include "pianoroll/RollTypes.h"
#include "pianoroll/input/RightClickPress.h"
#include "settings/AppSettings.h"
#include "RollTestSketch.h"
#include "support/ManualRollClock.h"
#include "support/StoreEdit.h"

using namespace rollTestSketch;

namespace
{
// Sets the global right-click mode for one scope and restores the earlier value on exit, so later
// tests start from the mode they expect.
class ScopedRightClickMode
{
public:
    // The previous mode is read in the initializer, before the body overwrites it.
    explicit ScopedRightClickMode (int mode) : previous (getAppSettings().getRightClickMode())
    {
        getAppSettings().setRightClickMode (mode);
    }
    ~ScopedRightClickMode() { getAppSettings().setRightClickMode (previous); }

private:
    int previous;
};

// Three notes in a row at pitch 60 (ids 1..3), one ghosted note at 66 (id 4),
// on the default 1000 x 650 roll.
struct RightClickFixture
{
    RightClickFixture()
    {
        // Notes 1..3 start at beats 1, 4 and 7 and each lasts 2 beats, so beat 2 lies inside note
        // 1 and beat 6.5 falls in the gap between notes 2 and 3.
        for (int i = 0; i < 3; ++i)
            storeEdit (store).createNote (60, 1.0 + 3.0 * i, 2.0);
        const auto ghost = storeEdit (store).createNote (66, 1.0, 2.0);
        storeEdit (store).setGhosted (ghost, true);
        // Every context is built from this snapshot, so it is taken again after each step that can
        // change the store.
        notes = store.copyNotes();
    }

    RollPress press (float x, float y, int clicks = 1)
    {
        RollPointer p;
        p.position = { x, y };
        p.rightButton = true;
        p.clickCount = clicks;
        auto context = makeContext();
        const auto result = gesture.press (context, p);
        notes = store.copyNotes();
        return result;
    }

    void release (float x, float y)
    {
        RollPointer p;
        p.position = { x, y };
        auto context = makeContext();
        gesture.release (context, p);
        // Release leaves the gesture armed, so disarm follows it, in the same order RollGestures
        // uses after a release.
        gesture.disarm (model);
        notes = store.copyNotes();
    }

    // The editor's tick.
    bool checkHold()
    {
        auto context = makeContext();
        return RightClickPress::checkHold (context);
    }

    RollEditContext makeContext()
    {
        // The manual clock is passed in the context, so advancing it is what the hold checks
        // measure.
        return { model, store, notes, RollGeometry { model.view, 1000, 650 }, nullptr, nullptr, &clock };
    }

    NoteStore store;
    std::vector<NoteData> notes;
    RollModel model;
    ManualRollClock clock;
    RightClickPress gesture;
};
} // namespace

TEST (RightClickPress, ContextMenuModeArmsTheMenuOfWhatIsUnderThePress)
{
    ScopedRightClickMode contextMenu (0);
    RightClickFixture f;
    auto& menus = f.model.menus;

    // Left of the note area, or a left press: not this region's.
    EXPECT_EQ (f.press (20.0f, centreOf (60)), RollPress::passedOn);

    // Beat 2 at pitch 60 is on note 1. The press selects that note alone, focuses it and arms its
    // menu rather than opening it.
    EXPECT_EQ (f.press (xOf (2.0), centreOf (60)), RollPress::takenAndRepaint);
    EXPECT_TRUE (menus.noteMenuPending);
    EXPECT_EQ (menus.menuTargetNoteId, 1);
    EXPECT_EQ (f.model.selection.selectedNotes, std::set<int> { 1 });
    EXPECT_EQ (f.model.selection.focusNoteId, 1);

    // A ghosted note asks for its own menu at once.
    EXPECT_EQ (f.press (xOf (2.0), centreOf (66)), RollPress::taken);
    EXPECT_EQ (menus.ghostMenuNoteId, 4);

    // Empty space: everything deselected, erasing armed.
    EXPECT_EQ (f.press (xOf (20.0), centreOf (55)), RollPress::takenAndRepaint);
    EXPECT_TRUE (f.model.selection.selectedNotes.empty());
    EXPECT_FALSE (menus.noteMenuPending);
    EXPECT_TRUE (f.model.drags.erasing);
}

TEST (RightClickPress, InsideAMultiNoteSelectionOpensTheSelectionMenu)
{
    ScopedRightClickMode contextMenu (0);
    RightClickFixture f;
    f.model.selection.selectedNotes = { 2, 3 };
    // Between notes 2 and 3, inside their box: the lowest id is the target.
    EXPECT_EQ (f.press (xOf (6.5), centreOf (60)), RollPress::taken);
    EXPECT_EQ (f.model.menus.selectionMenuTargetId, 2);
    // On note 3 itself: that note.
    f.model.menus.selectionMenuTargetId = -1;
    f.press (xOf (8.0), centreOf (60));
    EXPECT_EQ (f.model.menus.selectionMenuTargetId, 3);
    // Outside the box on note 1: it alone is selected and its menu armed.
    f.model.menus.selectionMenuTargetId = -1;
    f.press (xOf (2.0), centreOf (60));
    // Note 1 at beat 2 lies left of the box around notes 2 and 3 (beats 4 to 9), so no selection
    // menu is armed.
    EXPECT_EQ (f.model.menus.selectionMenuTargetId, -1);
    EXPECT_EQ (f.model.selection.selectedNotes, std::set<int> { 1 });
    EXPECT_TRUE (f.model.menus.noteMenuPending);
}

TEST (RightClickPress, ADragOfMoreThanFourPixelsCancelsTheMenu)
{
    ScopedRightClickMode contextMenu (0);
    RightClickFixture f;
    f.press (xOf (2.0), centreOf (60));
    RollPointer p;
    p.rightButton = true;
    RollEditContext context { f.model, f.store, f.notes, RollGeometry { f.model.view, 1000, 650 }, nullptr };
    p.position = { xOf (2.0) + 3.0f, centreOf (60) };
    f.gesture.drag (context, p);
    EXPECT_TRUE (f.model.menus.noteMenuPending);
    p.position = { xOf (2.0) + 5.0f, centreOf (60) };
    f.gesture.drag (context, p);
    EXPECT_FALSE (f.model.menus.noteMenuPending);
}

TEST (RightClickPress, QuickDeleteDeletesOnAShortClickAndAHeldPressOpensTheMenu)
{
    ScopedRightClickMode quickDelete (1);
    struct Case
    {
        const char* name;
        double heldMs;
        bool ticked;        // an editor tick came while the button was down
        bool deleted;
        bool menuAskedByTick;
    };
    // The hold threshold is 250 ms. At 249 ms the press still counts as a click and deletes note 1
    // with one undo step. At 250 ms the tick opens the menu and clears the pending delete.
    const Case cases[] = {
        { "released after 249 ms", 249.0, true, true, false },
        { "held 250 ms: the tick opens the menu", 250.0, true, false, true },
        // No tick came in time (a busy message thread): the release asks.
        { "held 300 ms without a tick", 300.0, false, false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RightClickFixture f;
        const auto before = f.store.getUndoStepCount();
        f.press (xOf (2.0), centreOf (60));
        EXPECT_TRUE (f.model.menus.pendingQuickDeleteNote.active);
        f.clock.advance (c.heldMs);
        if (c.ticked)
        {
            EXPECT_EQ (f.checkHold(), c.menuAskedByTick);
            EXPECT_EQ (f.model.menus.pendingQuickDeleteNote.active, ! c.menuAskedByTick);
        }
        f.release (xOf (2.0), centreOf (60));
        EXPECT_EQ (f.store.findNote (1) == nullptr, c.deleted);
        EXPECT_EQ (f.store.getUndoStepCount(), before + (c.deleted ? 1u : 0u));
        EXPECT_EQ (f.model.menus.noteMenuPending, ! c.deleted);
        EXPECT_EQ (f.model.menus.menuTargetNoteId, c.deleted ? -1 : 1);
    }
}

TEST (RightClickPress, AHeldQuickDeletePressOnAPitchPointAsksForThePointMenu)
{
    ScopedRightClickMode quickDelete (1);
    RightClickFixture f;
    // The note at pitch 70 starts at beat 1 and lasts 4 beats, so its middle point at t 0.5 sits
    // at beat 3, where the press lands; that point is index 1.
    const auto id = storeEdit (f.store).addNote (makeNote (0, 70, 1.0, 4.0, { { 0.0, 0.0 }, { 0.5, 0.0 }, { 1.0, 0.0 } }));
    f.notes = f.store.copyNotes();
    f.press (xOf (3.0), centreOf (70));
    ASSERT_TRUE (f.model.menus.pendingQuickDeletePoint.active);
    // One millisecond short of holdMs the tick declines. At holdMs exactly it turns the pending
    // point delete into the point menu.
    f.clock.advance (RightClickPress::holdMs - 1.0);
    EXPECT_FALSE (f.checkHold());
    f.clock.advance (1.0);
    EXPECT_TRUE (f.checkHold());
    EXPECT_FALSE (f.model.menus.pendingQuickDeletePoint.active);
    EXPECT_TRUE (f.model.menus.pointMenuPending);
    EXPECT_EQ (f.model.menus.pointMenuTarget, (PointRef { id, 1 }));
    // The release after the menu opened deletes nothing.
    f.release (xOf (3.0), centreOf (70));
    EXPECT_EQ (f.store.findNote (id)->pitchPoints.size(), 3u);
}

TEST (RightClickPress, StampToolInQuickDeleteDeletesAtOnce)
{
    ScopedRightClickMode quickDelete (1);
    RightClickFixture f;
    f.model.tools.currentTool = stampTool;
    // With the stamp tool, mode 1 has no pending step: note 1 is gone at press time and erasing is
    // armed.
    f.press (xOf (2.0), centreOf (60));
    EXPECT_EQ (f.store.findNote (1), nullptr);
    EXPECT_TRUE (f.model.drags.erasing);
}

TEST (RightClickPress, CameraPathPointsWithin14PixelsAreErased)
{
    ScopedRightClickMode contextMenu (0);
    struct Case { float dx; size_t pointsLeft; bool erasing; };
    // A press 12 px from the path point at beat 20 removes it and arms nothing more. At 15 px the
    // point stays and the press arms erasing instead.
    const Case cases[] = { { 12.0f, 0, false }, { 15.0f, 1, true } };
    for (const auto& c : cases)
    {
        RightClickFixture f;
        const RollGeometry geometry { f.model.view, 1000, 650 };
        // The press uses the vertical centre of the note area, so only the horizontal distance to
        // the point varies between cases.
        const auto centreY = geometry.getNoteAreaBounds (f.model.lane.getLaneTotalHeight()).getCentreY();
        f.model.overlays.cameraPath = { { 20.0, 0.0 } };
        f.press (geometry.beatToX (20.0) + c.dx, centreY);
        EXPECT_EQ (f.model.overlays.cameraPath.size(), c.pointsLeft) << c.dx;
        EXPECT_EQ (f.model.drags.erasing, c.erasing) << c.dx;
    }
}
