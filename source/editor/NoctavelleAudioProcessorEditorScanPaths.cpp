#include "editor/NoctavelleAudioProcessorEditor.h"

// The gear's menu: the default folders (shown, not removable), one submenu
// per folder the user added, and "Add scan path...". Changes are saved at
// once and used by the next scan; none starts one.
void NoctavelleAudioProcessorEditor::showScanPathsDialog()
{
    scanPathsMenu.showScanPathsDialog (synthBrowser.getGearButton());
}
