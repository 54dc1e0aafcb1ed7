/*
 * Decides whether a file chooser's answer names no local file. If so, it shows a warning over the
 * parent and returns true so the caller stops.
 */
#include "gui/files/AnswerNamingNoFile.h"

#include "engine/OutsideText.h"

bool refuseAnswerNamingNoFile (const juce::FileChooser& chooser, juce::Component* parent)
{
    const auto answers = chooser.getURLResults();
    // A cancel (no answers) or a real local file returns false and leaves handling to the caller.
    if (answers.isEmpty() || answers.getFirst().isLocalFile())
        return false;

    const auto answer = answers.getFirst().toString (false);
    // The answer's raw UTF-8 bytes go through textFromOutside before being shown in the message.
    const auto shown = textFromOutside (answer.toRawUTF8(), answer.getNumBytesAsUTF8());
    // Only zenity's "(null)" stands for a name it could not convert; any
    // other answer that is no full path says nothing about the name.
    const auto why = answer == "(null)" ? juce::String (" It does so for a name that is not UTF-8 text: rename that file "
                                                        "and choose again.")
                                        : juce::String();
    // The box only informs; the null callback means nothing waits for its OK.
    juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                      .withIconType (juce::MessageBoxIconType::WarningIcon)
                                      .withTitle ("No file named")
                                      .withMessage ("The file chooser answered \"" + shown
                                                    + "\", which names no file, so nothing was opened or written." + why)
                                      .withAssociatedComponent (parent)
                                      .withButton (TRANS ("OK")),
                                  nullptr);
    // True tells the caller to open or write nothing.
    return true;
}
