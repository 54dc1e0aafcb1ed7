/*
 * Tests ScanPathList, which shows the three default VST3 folders ahead of the user's own and saves
 * the user's list through AppSettings on each add or removal. reloadedCustomPaths reads the saved
 * list back through a fresh AppSettings, so each check of it proves a change reached the store and
 * not only memory.
 */
#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>

#include "hosting/scan/ScanPaths.h"
#include "hosting/scan/ScanTestTree.h"
#include "platform/Vst3Folders.h"
#include "settings/AppSettings.h"
#include "settings/KeyBindings.h"

namespace
{
juce::Array<juce::File> reloadedCustomPaths()
{
    KeyBindings keys;
    AppSettings settings (keys);
    settings.load();
    return settings.customScanPaths;
}
} // namespace

TEST (ScanPathList, DefaultsFirstThenTheUsersFoldersEachChangeSaved)
{
    ScanTestTree tree;
    const auto upper = tree.folder ("VST3");
    const auto lower = tree.folder ("vst3");
    const auto third = tree.folder ("third");
    const auto plainFile = tree.file ("plain.vst3");

    KeyBindings keys;
    AppSettings settings (keys);
    ScanPathList list (settings);

    const auto defaults = defaultVst3Folder();
    ASSERT_EQ (defaults.size(), 3);
    EXPECT_EQ (defaults, getDefaultVst3Folders());

    EXPECT_TRUE (list.addFolder (upper));
    EXPECT_FALSE (list.addFolder (upper)) << "listed already";
    // VST3 and vst3 differ only in case and both are accepted, so duplicates are found by exact
    // path.
    EXPECT_TRUE (list.addFolder (lower)) << "another folder on a case-sensitive file system";
    EXPECT_FALSE (list.addFolder (tree.root.getChildFile ("missing")));
    EXPECT_FALSE (list.addFolder (plainFile));
    EXPECT_FALSE (list.addFolder ({})) << "a cancelled chooser";
    // The folder name holds a byte that is not valid UTF-8 by itself; read back through
    // CharPointer_UTF8 it would not name the same folder, so it is refused.
    const auto windowsName = std::string (tree.root.getFullPathName().toRawUTF8()) + "/Voil\xe0";
    ASSERT_EQ (::mkdir (windowsName.c_str(), 0755), 0);
    EXPECT_FALSE (list.addFolder (juce::File (juce::String (juce::CharPointer_UTF8 (windowsName.c_str())))))
        << "a name that is not UTF-8 would be saved as another path";
    EXPECT_TRUE (list.addFolder (third));

    const auto items = list.getItems();
    ASSERT_EQ (items.size(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (items[i].isDefault, i < 3) << i;
    // Defaults come first, then the user's folders in the order they were added.
    EXPECT_EQ (getScanPaths (settings), juce::Array<juce::File> ({ defaults[0], defaults[1], defaults[2], upper, lower, third }));
    EXPECT_EQ (reloadedCustomPaths(), juce::Array<juce::File> ({ upper, lower, third }));

    // Indexes count custom folders only: with three of them, 3 and -1 are out of range, and 1
    // removes lower.
    EXPECT_FALSE (list.removeCustom (3));
    EXPECT_FALSE (list.removeCustom (-1));
    EXPECT_TRUE (list.removeCustom (1));
    EXPECT_EQ (settings.customScanPaths, juce::Array<juce::File> ({ upper, third }));
    EXPECT_EQ (reloadedCustomPaths(), juce::Array<juce::File> ({ upper, third }));

    // A listed folder that disappears stays until the user removes it.
    third.deleteRecursively();
    // Reloading keeps the deleted folder, so loading does not filter out folders that no longer
    // exist.
    EXPECT_EQ (reloadedCustomPaths(), juce::Array<juce::File> ({ upper, third }));
}
