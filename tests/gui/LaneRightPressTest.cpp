/*
 * Checks what a right-click on a note's expression lane does. The menu that opens depends on
 * whether the press lands on a stored LFO item, on a point, between points or past the note; the
 * tests also check what choosing its items does to the note store and lane selection. LaneMenuRig
 * builds the scene for each test. at() turns a note time and lane value into roll pixels,
 * rightClickMenu() presses there and waits for the menu, and closeMenus() dismisses it before the
 * next press.
 */
#include <gtest/gtest.h>

#include "gui/LfoRig.h"
#include "gui/OpenMenus.h"
#include "gui/WaitFor.h"
#include "pianoroll/model/LaneGeometry.h"
#include "support/StoreEdit.h"

using namespace lfotest;

namespace
{
constexpr int rightButton = juce::ModifierKeys::rightButtonModifier;

// The rig's note focused, its pressure lane shown with three points and a
// stored LFO item over the second half of that lane.
struct LaneMenuRig : LfoRig
{
    LaneMenuRig()
    {
        // Three points at times 0, 0.5 and 1, all at value 0.5, so a press at value 0.1 misses
        // every point.
        storeEdit (processor.noteStore).setPressurePoints (noteId, { point (0.0, 0.5), point (0.5, 0.5), point (1.0, 0.5) });
        roll.refreshFromStore();
        // Opening the LFO dialog on points 1 and 2 and applying it stores the item over times 0.5
        // to 1; the loop lets the dialog close.
        roll.lfoDialogs.showExpressionLfoDialog (noteId, Lane::pressure, 1, 2);
        clickOn (dialog().applyButton);
        runMessageLoopFor (30);
        roll.model.selection.focusNoteId = noteId;
        roll.model.lane.expanded = true;
        roll.model.lane.expressionLane = Lane::pressure;
        roll.repaint();
    }

    ~LaneMenuRig()
    {
        // Closes whatever menu or LFO dialog a test left open, then runs the loop so their closing
        // is processed before the rig is torn down.
        juce::PopupMenu::dismissAllActiveMenus();
        roll.lfoDialogs.cancelOpenDialog();
        runMessageLoopFor (30);
    }

    // Where time t of the note and value v lie in the lane.
    juce::Point<float> at (double t, double v) const
    {
        const LaneGeometry lane { roll.model.lane, roll.getGeometry() };
        const auto span = lane.spanOf (roll.notes.front());
        // x interpolates across the note's span, so t 0.75 lies three quarters of the way from
        // span.x0; y maps the value into the lane's content bounds.
        return { span.x0 + span.width * (float) t, LaneGeometry::laneYFromValue (v, lane.getContentBounds()) };
    }

    juce::StringArray rightClickMenu (double t, double v)
    {
        const auto p = at (t, v);
        mouse.click (p.x, p.y, rightButton);
        // The menu opens asynchronously; if none shows within 3 seconds, the returned list is
        // empty and the caller's comparison fails.
        waitFor ([] { return ! openmenus::itemTexts().isEmpty(); }, 3000);
        return openmenus::itemTexts();
    }

    void closeMenus()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        waitFor ([] { return openmenus::itemTexts().isEmpty(); }, 3000);
        runMessageLoopFor (30);
    }
};

const juce::StringArray lfoItemMenu { "Edit LFO", "Bake LFO to Points", "Delete LFO" };
} // namespace

TEST (LaneRightPress, OpensTheItemMenuOverAStoredLfoAndAddLfoBetweenPointsElsewhere)
{
    LaneMenuRig rig;
    ASSERT_EQ (rig.note().exprLfos.size(), 1u);

    struct Case { const char* where; Lane tab; double t; juce::StringArray items; };
    // Value 0.1 keeps every press off the points. t 0.99 checks that the item's end still counts,
    // and the slide case checks that the item belongs only to the pressure lane.
    const Case cases[] = {
        { "over the item", Lane::pressure, 0.75, lfoItemMenu },
        { "at the item's end", Lane::pressure, 1.0 - 0.01, lfoItemMenu },
        { "before the item", Lane::pressure, 0.25, { "Add LFO..." } },
        { "on a lane without the item", Lane::slide, 0.75, { "Add LFO..." } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.where);
        rig.roll.model.lane.expressionLane = c.tab;
        rig.roll.repaint();
        EXPECT_EQ (rig.rightClickMenu (c.t, 0.1), c.items);
        rig.closeMenus();
    }
    EXPECT_EQ (rig.note().exprLfos.size(), 1u) << "dismissed menus change nothing";
}

TEST (LaneRightPress, TheMenusItemsActOnTheItemAndTheSegmentUnderThePress)
{
    LaneMenuRig rig;
    const auto steps = rig.processor.noteStore.getUndoStepCount();

    rig.rightClickMenu (0.75, 0.1);
    ASSERT_TRUE (openmenus::choose ("Delete LFO"));
    ASSERT_TRUE (waitFor ([&] { return rig.note().exprLfos.empty(); }, 3000));
    EXPECT_EQ (rig.processor.noteStore.getUndoStepCount(), steps + 1);

    // Between the first two points, "Add LFO..." opens the dialog on them.
    rig.rightClickMenu (0.25, 0.1);
    ASSERT_TRUE (openmenus::choose ("Add LFO..."));
    ASSERT_TRUE (waitFor ([&] { return rig.roll.lfoDialogs.getDialog() != nullptr; }, 3000));
    rig.clickOn (rig.dialog().applyButton);
    runMessageLoopFor (30);
    ASSERT_EQ (rig.note().exprLfos.size(), 1u);
    // Points 0 and 1 lie at times 0 and 0.5, which become the new item's bounds.
    EXPECT_DOUBLE_EQ (rig.note().exprLfos.front().t0, 0.0);
    EXPECT_DOUBLE_EQ (rig.note().exprLfos.front().t1, 0.5);
}

TEST (LaneRightPress, OnAPointOpensThePointsMenuAndOutsideTheNoteClearsTheLaneSelection)
{
    LaneMenuRig rig;
    auto& lane = rig.roll.model.lane;

    // An unselected point replaces a selection of two others.
    lane.selectedPoints = { 0, 2 };
    lane.selectedPointsNoteId = rig.noteId;
    // The press at time 0.5, value 0.5 hits point 1; its menu covers that one point and offers no
    // Add LFO.
    EXPECT_EQ (rig.rightClickMenu (0.5, 0.5), (juce::StringArray { "Delete 1 point", "Copy value (64)" }));
    EXPECT_EQ (lane.selectedPoints, std::set<int> { 1 });
    rig.closeMenus();

    // A point inside the selection keeps it, and the menu counts all of it.
    lane.selectedPoints = { 0, 1, 2 };
    EXPECT_EQ (rig.rightClickMenu (0.5, 0.5),
               (juce::StringArray { "Delete 3 points", "Add LFO...", "Simplify 3 points  (Ctrl+Q)" }));
    EXPECT_EQ (lane.selectedPoints.size(), 3u);
    ASSERT_TRUE (openmenus::choose ("Delete 3 points"));
    // The lane keeps the two points a lane needs.
    ASSERT_TRUE (waitFor ([&] { return rig.note().pressurePoints.size() == 2; }, 3000));

    // Past the note's end no menu opens and the lane selection goes.
    storeEdit (rig.processor.noteStore).setPressurePoints (rig.noteId, { point (0.0, 0.5), point (1.0, 0.5) });
    rig.roll.refreshFromStore();
    lane.selectedPoints = { 0 };
    // 40 pixels right of the note's end, outside the note's span.
    const auto past = rig.at (1.0, 0.1).translated (40.0f, 0.0f);
    rig.mouse.click (past.x, past.y, rightButton);
    runMessageLoopFor (100);
    EXPECT_TRUE (openmenus::itemTexts().isEmpty());
    EXPECT_TRUE (lane.selectedPoints.empty());
    EXPECT_EQ (lane.selectedPointsNoteId, -1);
}
