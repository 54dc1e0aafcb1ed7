#include "editor/NoctavelleAudioProcessorEditor.h"

#include "gui/files/FileChoosers.h"
#include "hosting/scan/ScanPaths.h"
#include "settings/AppSettings.h"

namespace
{
constexpr int addPathId = 100;
constexpr int firstRemoveId = 200;
} // namespace

// The gear's menu: the default folders (shown, not removable), one submenu
// per folder the user added, and "Add scan path...". Changes are saved at
// once and used by the next scan; none starts one.
void NoctavelleAudioProcessorEditor::showScanPathsDialog()
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("VST3 Scan Paths");
    int custom = 0;
    for (const auto& item : ScanPathList (getAppSettings()).getItems())
    {
        const auto path = item.folder.getFullPathName();
        if (item.isDefault)
        {
            menu.addItem (-1, path + "  (default)", false);
            continue;
        }
        juce::PopupMenu remove;
        remove.addItem (firstRemoveId + custom++, "Remove this path");
        menu.addSubMenu (path, remove);
    }
    menu.addSeparator();
    menu.addItem (addPathId, "Add scan path...");
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&synthBrowser.getGearButton()),
                        [safe = SafePointer<NoctavelleAudioProcessorEditor> (this)] (int id)
                        {
                            if (auto* editor = safe.getComponent())
                                editor->handleScanPathsMenuResult (id);
                        });
}

void NoctavelleAudioProcessorEditor::handleScanPathsMenuResult (int id)
{
    if (id >= firstRemoveId)
    {
        ScanPathList (getAppSettings()).removeCustom (id - firstRemoveId);
        return;
    }
    if (id != addPathId)
        return;

    scanPathChooser = makeFileChooser ("Select VST3 scan directory",
                                       juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory), "");
    constexpr int folderFlags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories;
    scanPathChooser->launchAsync (folderFlags, [safe = SafePointer<NoctavelleAudioProcessorEditor> (this)] (const juce::FileChooser& chooser)
    {
        if (safe != nullptr)
            ScanPathList (getAppSettings()).addFolder (chooser.getResult());
    });
}
