/*
 * Shows the settings problems in one asynchronous warning box tied to the editor, each problem a
 * paragraph, with only an OK button and no callback; an empty list shows nothing.
 */
#include "editor/SettingsProblemsBox.h"

void showSettingsProblems (juce::Component& editor, const juce::StringArray& problems)
{
    if (problems.isEmpty())
        return;
    juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                      .withIconType (juce::MessageBoxIconType::WarningIcon)
                                      .withTitle ("Settings")
                                      .withMessage (problems.joinIntoString ("\n\n"))
                                      .withAssociatedComponent (&editor)
                                      .withButton (TRANS ("OK")),
                                  nullptr);
}
