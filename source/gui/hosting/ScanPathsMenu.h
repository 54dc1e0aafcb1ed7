#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "hosting/scan/ScanPaths.h"

class AppSettings;

// The menu behind the synth browser's gear button: the default VST3 folders
// (shown, not removable), each of the user's folders with its "Remove this
// path" item, and "Add scan path..." which asks for a folder. Changes are
// saved at once; the next scan uses them.
class ScanPathsMenu
{
public:
    static constexpr int defaultItemId = -1;
    static constexpr int addItemId = 100;
    static constexpr int firstRemoveItemId = 200; // + the custom folder's index

    explicit ScanPathsMenu (AppSettings& settings);

    juce::PopupMenu createMenu() const;
    // Shows the menu under `target`; the choice is handled when it comes.
    void showScanPathsDialog (juce::Component& target);
    void handleScanPathsMenuResult (int itemId);
    // The folder chooser's answer: an existing folder not listed yet is
    // added; an answer that names no folder is refused with a message.
    void addScanPathFromChooser (const juce::File& chosen);

private:
    void chooseFolder();

    ScanPathList list;
    std::unique_ptr<juce::FileChooser> chooser;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ScanPathsMenu)
    JUCE_DECLARE_NON_COPYABLE (ScanPathsMenu)
};
