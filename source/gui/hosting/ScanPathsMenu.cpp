/*
 * Builds the scan-path popup from the ScanPathList it owns and turns its results into list edits.
 * Default folders appear as disabled items; each other folder gets a submenu whose one item id
 * encodes the folder's index among the non-default folders. Adding goes through an asynchronous
 * folder chooser kept in chooser, and both async callbacks hold only a weak reference, so answers
 * arriving after this object is gone are ignored.
 */
#include "gui/hosting/ScanPathsMenu.h"

#include "gui/files/FileChoosers.h"
#include "gui/files/ChosenFile.h"
#include "engine/OutsideText.h"

ScanPathsMenu::ScanPathsMenu (AppSettings& settings) : list (settings) {}

juce::PopupMenu ScanPathsMenu::createMenu() const
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("VST3 Scan Paths");
    int customIndex = 0;
    for (const auto& item : list.getItems())
    {
        if (item.isDefault)
        {
            // Defaults share id -1 and are disabled, so they cannot be picked.
            menu.addItem (defaultItemId, item.folder.getFullPathName() + "  (default)", false);
            continue;
        }
        juce::PopupMenu remove;
        // customIndex counts only non-default entries, the index removeCustom gets back: the
        // second such folder's item is 201.
        remove.addItem (firstRemoveItemId + customIndex++, "Remove this path");
        menu.addSubMenu (item.folder.getFullPathName(), remove);
    }
    menu.addSeparator();
    menu.addItem (addItemId, "Add scan path...");
    return menu;
}

void ScanPathsMenu::showScanPathsDialog (juce::Component& target)
{
    createMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&target),
                                [weak = juce::WeakReference<ScanPathsMenu> (this)] (int itemId) {
                                    if (auto* self = weak.get())
                                        self->handleScanPathsMenuResult (itemId);
                                });
}

void ScanPathsMenu::handleScanPathsMenuResult (int itemId)
{
    // An id of 0, from a dismissed menu, matches neither branch.
    if (itemId == addItemId)
        chooseFolder();
    else if (itemId >= firstRemoveItemId)
        list.removeCustom (itemId - firstRemoveItemId);
}

void ScanPathsMenu::addScanPathFromChooser (const juce::File& chosen)
{
    // An empty path adds nothing and shows no message.
    if (chosen.getFullPathName().isEmpty())
        return;
    // zenity offers a folder whose name it cannot show under that name with
    // a replacement character and "(invalid encoding)", and answers with
    // that text, which names nothing.
    if (! chosen.isDirectory())
    {
        // The path's UTF-8 bytes go through textFromOutside before going into the message.
        const auto path = chosen.getFullPathName();
        juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                          .withIconType (juce::MessageBoxIconType::WarningIcon)
                                          .withTitle ("Add scan path")
                                          .withMessage ("The folder chooser answered \""
                                                        + textFromOutside (path.toRawUTF8(), path.getNumBytesAsUTF8())
                                                        + "\", which is no folder on disk, so no scan path was added.")
                                          .withButton (TRANS ("OK")),
                                      nullptr);
        return;
    }
    list.addFolder (chosen);
}

void ScanPathsMenu::chooseFolder()
{
    // Kept in a member so the chooser outlives this call until its async answer comes.
    chooser = makeFileChooser ("Select VST3 scan directory",
                               juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory), "");
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                          [weak = juce::WeakReference<ScanPathsMenu> (this)] (const juce::FileChooser& fc) {
                              if (auto* self = weak.get())
                                  self->addScanPathFromChooser (chosenFile (fc, nullptr));
                          });
}
