#include "gui/files/ChosenFile.h"

#include "gui/files/AnswerNamingNoFile.h"
#include "platform/NamesNotUtf8.h"

namespace
{
juce::String quoted (const juce::String& name)
{
    return "\"" + name + "\"";
}

// Says which name to rename: a folder is named with the folder it lies in,
// which the list no longer shows once the person has gone past it.
juce::String describe (const NameClash& clash)
{
    const juce::String what = clash.isLastName ? "file" : "folder";
    const auto chosen = clash.isLastName ? quoted (clash.chosen)
                                         : "The folder " + quoted (clash.chosen) + " in " + clash.folder;
    const auto other = quoted (clash.notUtf8) + ", a name that is not UTF-8 text";
    const auto how = clash.kind == NameClash::Kind::shownAlike ? chosen + " is also how the list shows " + other
                                                               : chosen + " may be how " + other + ", reads in another character set";
    return how + ", so which " + what + " you meant is unknown and nothing was opened or written. Rename that " + what
           + " and choose again.";
}

void showRefusal (const juce::String& reason, juce::Component* parent)
{
    juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                      .withIconType (juce::MessageBoxIconType::WarningIcon)
                                      .withTitle ("Name not UTF-8")
                                      .withMessage (reason)
                                      .withAssociatedComponent (parent)
                                      .withButton (TRANS ("OK")),
                                  nullptr);
}
} // namespace

juce::File chosenFile (const juce::FileChooser& chooser, juce::Component* parent, const juce::String& extensionAdded)
{
    if (refuseAnswerNamingNoFile (chooser, parent))
        return {};
    const auto file = chooser.getResult();
    if (file == juce::File())
        return {};
    // A save writes the name with its extension, and that is the name a row
    // of the list may stand for.
    const auto clash = firstNameClash (withExtensionAdded (file, extensionAdded));
    if (! clash)
        return file;
    showRefusal (describe (*clash), parent);
    return {};
}
