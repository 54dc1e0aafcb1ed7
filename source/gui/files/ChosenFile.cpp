#include "gui/files/ChosenFile.h"

#include "gui/files/AnswerNamingNoFile.h"
#include "platform/NamesNotUtf8.h"

namespace
{
juce::String quoted (const juce::String& name)
{
    return "\"" + name + "\"";
}

// Why `file` may not be the file the person picked, or nothing. A path
// whose own bytes are not UTF-8 (a folder entered from the list, or a
// desktop chooser's answer) still names its file and is kept.
juce::String whyRefused (const juce::File& file)
{
    if (const auto sibling = siblingShownAs (file))
        return quoted (file.getFileName()) + " is also how the list shows " + quoted (*sibling)
               + ", a name that is not UTF-8 text, so which file you meant is unknown and nothing was opened or "
                 "written. Rename that file and choose again.";
    return {};
}
} // namespace

juce::File chosenFile (const juce::FileChooser& chooser, juce::Component* parent)
{
    if (refuseAnswerNamingNoFile (chooser, parent))
        return {};
    const auto file = chooser.getResult();
    if (file == juce::File())
        return {};
    const auto reason = whyRefused (file);
    if (reason.isEmpty())
        return file;

    juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                      .withIconType (juce::MessageBoxIconType::WarningIcon)
                                      .withTitle ("Name not UTF-8")
                                      .withMessage (reason)
                                      .withAssociatedComponent (parent)
                                      .withButton (TRANS ("OK")),
                                  nullptr);
    return {};
}
