#include "gui/files/SaveTarget.h"

#include "engine/OutsideText.h"
#include "platform/AddedExtension.h"
#include "platform/RegularFile.h"

namespace
{
// True when something that is no regular file (after following links) has
// the name: a save would put the file in its place.
bool isInTheWay (const juce::File& file)
{
    return file.exists() && ! isRegularFile (file);
}

// Names as messages show them: stray bytes as replacement characters.
juce::String shown (const juce::String& name)
{
    return textFromOutside (name.toRawUTF8(), name.getNumBytesAsUTF8());
}

juce::String placeOf (const juce::File& file)
{
    return "\"" + shown (file.getFileName()) + "\" in\n" + shown (file.getParentDirectory().getFullPathName());
}

juce::MessageBoxOptions warning (const SaveTarget& target, const juce::String& message)
{
    return juce::MessageBoxOptions()
        .withIconType (juce::MessageBoxIconType::WarningIcon)
        .withTitle (target.title)
        .withMessage (message)
        .withAssociatedComponent (target.parent.getComponent());
}

void refuse (const juce::File& file, const SaveTarget& target)
{
    const juce::String what = file.isDirectory() ? "is a folder" : "is not a regular file but a pipe, a device or a socket";
    juce::AlertWindow::showAsync (warning (target, placeOf (file) + "\n" + what
                                                       + ", which a save does not replace: nothing was written. "
                                                         "Choose another name.")
                                      .withButton (TRANS ("OK")),
                                  nullptr);
}

// Looked at again as it is written: the question may have stood open while
// something else took the name.
void writeUnlessInTheWay (const juce::File& file, const SaveTarget& target, const std::function<void (const juce::File&)>& write)
{
    if (isInTheWay (file))
        refuse (file, target);
    else
        write (file);
}
} // namespace

void saveToChosenName (const juce::File& chosen, const SaveTarget& target, std::function<void (const juce::File&)> write)
{
    if (chosen.getFullPathName().isEmpty())
        return;

    const auto file = withExtensionAdded (chosen, target.extension);
    if (file == chosen || ! file.exists() || isInTheWay (file))
        return writeUnlessInTheWay (file, target, write);

    const auto options = warning (target, "\"" + shown (file.getFileName()) + "\" already exists in\n"
                                              + shown (file.getParentDirectory().getFullPathName())
                                              + "\n\nDo you want to replace it?")
                             .withButton ("Replace")
                             .withButton ("Cancel");
    juce::AlertWindow::showAsync (options, [file, target, write = std::move (write)] (int result)
                                  {
                                      if (result == 1)
                                          writeUnlessInTheWay (file, target, write);
                                  });
}
