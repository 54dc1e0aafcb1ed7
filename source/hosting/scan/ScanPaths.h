#pragma once

#include <juce_core/juce_core.h>

class AppSettings;

// The platform's VST3 folders, the user's own first (~/.vst3, /usr/lib/vst3,
// /usr/local/lib/vst3).
juce::Array<juce::File> defaultVst3Folder();

// The folders both scans walk: the defaults, then the user's folders in their
// stored order. Neither tested nor de-duplicated here: each scan skips what
// is not a folder, and a folder met twice adds no second entry.
juce::Array<juce::File> getScanPaths (const AppSettings& settings);

// One line of the scan-paths menu.
struct ScanPathItem
{
    juce::File folder;
    bool isDefault = false; // shown but not removable
};

// The list the user edits: the defaults, then the folders kept in the
// settings' "customScanPaths". Every change is saved at once.
class ScanPathList
{
public:
    explicit ScanPathList (AppSettings& settings);

    juce::Array<ScanPathItem> getItems() const;

    // Appends a chosen folder. False (and nothing saved) when it is not an
    // existing folder or is already among the user's folders. File names are
    // case-sensitive here, so "/a/VST3" and "/a/vst3" are two folders. A
    // default folder may be added again; the scans treat it once.
    bool addFolder (const juce::File& folder);

    // Removes the user's folder at `index` (0 is the first custom folder);
    // false for an index outside the list.
    bool removeCustom (int index);

private:
    AppSettings& settings;
};
