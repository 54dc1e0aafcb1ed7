/*
 * Builds two folder lists, both with the platform's default VST3 folders first and the settings'
 * custom paths after them: one for the scans to walk, and one for the menu to show. ScanPathList
 * keeps a reference to the settings, so those settings must outlive it. Each successful add or
 * remove changes `customScanPaths` and saves at once.
 */
#include "hosting/scan/ScanPaths.h"

#include "engine/OutsideText.h"
#include "platform/Vst3Folders.h"
#include "settings/AppSettings.h"

juce::Array<juce::File> defaultVst3Folder()
{
    return getDefaultVst3Folders();
}

juce::Array<juce::File> getScanPaths (const AppSettings& settings)
{
    auto folders = defaultVst3Folder();
    folders.addArray (settings.customScanPaths);
    return folders;
}

ScanPathList::ScanPathList (AppSettings& s) : settings (s) {}

juce::Array<ScanPathItem> ScanPathList::getItems() const
{
    juce::Array<ScanPathItem> items;
    for (const auto& folder : defaultVst3Folder())
        items.add ({ folder, true });
    for (const auto& folder : settings.customScanPaths)
        items.add ({ folder, false });
    return items;
}

bool ScanPathList::addFolder (const juce::File& folder)
{
    // The settings keep paths as text: one that is not UTF-8 would come back
    // as another path, one that is not on disk.
    if (! folder.isDirectory() || ! isWellFormedUtf8 (folder.getFullPathName().toRawUTF8())
        || settings.customScanPaths.contains (folder))
        return false;
    settings.customScanPaths.add (folder);
    settings.save();
    return true;
}

bool ScanPathList::removeCustom (int index)
{
    // `index` counts custom folders only, not rows of getItems(), so a menu row's index minus the
    // number of defaults is what goes here.
    if (! juce::isPositiveAndBelow (index, settings.customScanPaths.size()))
        return false;
    settings.customScanPaths.remove (index);
    settings.save();
    return true;
}
