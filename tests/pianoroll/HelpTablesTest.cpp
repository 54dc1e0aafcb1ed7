// The help overlay's command table and the quick-start card's hints, built
// from a key binding table of the test's own.

#include <gtest/gtest.h>

#include "pianoroll/model/HelpTable.h"
#include "pianoroll/model/QuickStartRows.h"
#include "settings/KeyBindings.h"

namespace
{
// Turns the indices returned by filterHelpRows back into the labels of the rows they point at.
std::vector<juce::String> labelsOf (const std::vector<HelpRow>& rows, const std::vector<int>& kept)
{
    std::vector<juce::String> labels;
    for (auto i : kept)
        labels.push_back (rows[(size_t) i].label);
    return labels;
}
} // namespace

TEST (HelpTable, DefaultBindingsLabelTheRowsAndRebindingShowsAtOnce)
{
    KeyBindings keys;
    auto rows = buildHelpRows (keys);
    // With default bindings the table has 86 rows. The checks pin labels at fixed indices, so
    // adding or moving a row shifts them.
    ASSERT_EQ (rows.size(), 86u);
    EXPECT_EQ (rows[0].label, "V/M");
    EXPECT_EQ (rows[1].label, "P");
    EXPECT_EQ (rows[2].label, "E/H");
    EXPECT_EQ (rows[8].label, "//?");
    EXPECT_EQ (rows[49].label, "J (Point)");
    EXPECT_EQ (rows[85].label, "Loop flag drag");

    // Rebinding quickJoin changes rows 48 and 49 together, since row 49 showed the same J key for
    // the Point tool. Clearing toolPoint's keys leaves row 1's label empty.
    keys.setKey (KeyBindingAction::quickJoin, 'x');
    keys.clearKeys (KeyBindingAction::toolPoint);
    rows = buildHelpRows (keys);
    EXPECT_EQ (rows[48].label, "X");
    EXPECT_EQ (rows[49].label, "X (Point)");
    EXPECT_EQ (rows[1].label, "");
}

TEST (HelpTable, SearchIgnoresCaseAndWorksWithinTheCategory)
{
    const KeyBindings keys;
    const auto rows = buildHelpRows (keys);

    // Category 0 searches every row, and the uppercase query still finds 13.
    const auto point = filterHelpRows (rows, 0, "POINT");
    EXPECT_EQ (point.size(), 13u);
    const auto labels = labelsOf (rows, point);
    EXPECT_NE (std::find (labels.begin(), labels.end(), "DblClick note"), labels.end());
    EXPECT_NE (std::find (labels.begin(), labels.end(), "J (Point)"), labels.end());

    std::vector<int> expressive;
    // Category 6 holds rows 74 to 81.
    for (int i = 74; i < 82; ++i)
        expressive.push_back (i);
    EXPECT_EQ (filterHelpRows (rows, 6, {}), expressive);
    // Within category 6, only row 79 matches "erase".
    EXPECT_EQ (filterHelpRows (rows, 6, "erase"), std::vector<int> { 79 });
    EXPECT_EQ (filterHelpRows (rows, 0, {}).size(), 86u);
    EXPECT_TRUE (filterHelpRows (rows, 1, "no such command").empty());
}

TEST (QuickStartRows, HintsFollowTheBindingsAndTheRightClickMode)
{
    KeyBindings keys;
    // Each of the seven tabs gives eight hints.
    for (int tab : { 0, 1, 2, 3, 4, 5, 6 })
        EXPECT_EQ (buildQuickStartRows (tab, keys, 0).size(), 8) << tab;

    // The third argument picks the right-click mode: 0 for the context menu, 1 for drag-to-erase.
    EXPECT_EQ (buildQuickStartRows (0, keys, 0)[2], "Right-click = context menu");
    EXPECT_EQ (buildQuickStartRows (0, keys, 1)[2], "Right-click drag = erase");
    EXPECT_EQ (buildQuickStartRows (0, keys, 0)[3], "Ctrl+drag to highlight");
    EXPECT_EQ (buildQuickStartRows (5, keys, 0)[3], "//? = shortcuts reference");
    EXPECT_EQ (buildQuickStartRows (5, keys, 0)[6], "V=Pencil P=Point E=Select");

    keys.setKey (KeyBindingAction::quickJoin, 'x');
    // Moving highlightSelect to Alt changes the box-select hint on tab 2.
    keys.setModifier (ModifierAction::highlightSelect, ModifierCode::alt);
    EXPECT_EQ (buildQuickStartRows (1, keys, 0)[3], "X = join notes/points");
    EXPECT_EQ (buildQuickStartRows (2, keys, 0)[0], "Alt+drag = box select");
}

TEST (QuickStartRows, TheTabIsSharedAndClamped)
{
    // The tab is held through free functions, not an instance, and set values are clamped to 0
    // through 6.
    setQuickStartTab (4);
    EXPECT_EQ (getQuickStartTab(), 4);
    setQuickStartTab (12);
    EXPECT_EQ (getQuickStartTab(), 6);
    setQuickStartTab (-3);
    EXPECT_EQ (getQuickStartTab(), 0);
}
