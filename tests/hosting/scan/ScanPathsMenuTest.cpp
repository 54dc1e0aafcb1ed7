/*
 * Tests ScanPathsMenu, which builds a popup menu from the scan folders and turns a chosen item
 * back into a change of customScanPaths. linesOf flattens the menu into one Line per top-level
 * item, with each submenu's items as id:text strings, so the test can check both the layout and
 * each custom folder's submenu.
 */
#include <gtest/gtest.h>

#include "gui/hosting/ScanPathsMenu.h"
#include "hosting/scan/ScanTestTree.h"
#include "platform/Vst3Folders.h"
#include "settings/AppSettings.h"
#include "settings/KeyBindings.h"

namespace
{
struct Line
{
    juce::String text;
    int id;
    bool enabled, header, separator;
    juce::StringArray sub; // "id:text" of a submenu's items
};

std::vector<Line> linesOf (const juce::PopupMenu& menu)
{
    std::vector<Line> lines;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        juce::StringArray sub;
        if (item.subMenu != nullptr)
            for (juce::PopupMenu::MenuItemIterator s (*item.subMenu); s.next();)
                sub.add (juce::String (s.getItem().itemID) + ":" + s.getItem().text);
        lines.push_back ({ item.text, item.itemID, item.isEnabled, item.isSectionHeader, item.isSeparator, sub });
    }
    return lines;
}
} // namespace

TEST (ScanPathsMenu, ListsTheFoldersAndRemovesTheOneWhoseItemWasChosen)
{
    ScanTestTree tree;
    KeyBindings keys;
    AppSettings settings (keys);
    ScanPathsMenu menu (settings);

    auto lines = linesOf (menu.createMenu());
    ASSERT_EQ (lines.size(), 6u) << "header, three defaults, separator, add";
    EXPECT_TRUE (lines[0].header);
    EXPECT_EQ (lines[0].text, "VST3 Scan Paths");
    // lines[2] is the second default folder, shown as its full path with the default mark
    // appended.
    EXPECT_EQ (lines[2].text, getDefaultVst3Folders()[1].getFullPathName() + "  (default)");
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE (lines[(size_t) i].enabled) << i;
    EXPECT_TRUE (lines[4].separator);
    EXPECT_EQ (lines[5].text, "Add scan path...");
    EXPECT_EQ (lines[5].id, ScanPathsMenu::addItemId);

    const auto first = tree.folder ("first"), second = tree.folder ("second"), third = tree.folder ("third");
    // The second folder is offered twice and the duplicate is ignored, so nine lines come out: the
    // header, three defaults, three custom folders, the separator and the add item.
    for (const auto& f : { first, second, third, second })
        menu.addScanPathFromChooser (f);
    menu.addScanPathFromChooser ({}); // the chooser was cancelled
    lines = linesOf (menu.createMenu());
    ASSERT_EQ (lines.size(), 9u);
    EXPECT_EQ (lines[5].text, second.getFullPathName());
    // Each custom folder is a submenu whose one item removes it; the second custom folder's item
    // carries 201.
    EXPECT_EQ (lines[5].sub, juce::StringArray ("201:Remove this path"));

    // Choosing 201 removes the second folder; the results after it (a dismissal, a default line's
    // id, an id no folder has) leave the list alone.
    menu.handleScanPathsMenuResult (201);
    menu.handleScanPathsMenuResult (0);   // dismissed
    menu.handleScanPathsMenuResult (-1);  // a default line
    menu.handleScanPathsMenuResult (205); // no such folder
    EXPECT_EQ (settings.customScanPaths, juce::Array<juce::File> ({ first, third }));
}
