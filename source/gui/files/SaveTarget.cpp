#include "gui/files/SaveTarget.h"

#include <cerrno>

#include <sys/stat.h>

#include "engine/OutsideText.h"
#include "platform/AddedExtension.h"
#include "platform/RegularFile.h"
#include "platform/SymbolicLinks.h"

namespace
{
// True when something that is no regular file (after following links) has
// the name: a save would put the file in its place.
bool isInTheWay (const juce::File& file)
{
    return file.exists() && ! isRegularFile (file);
}

// A link that leads to nothing: a save would make a file wherever it
// points, which may be a drive that is not there now, or replace the link.
// `loop` is set when its links lead round in a loop.
bool isDanglingLink (const juce::File& file, bool& loop)
{
    struct stat info {};
    const auto& path = file.getFullPathName();
    if (linkText (file).isEmpty() || ::stat (path.toRawUTF8(), &info) == 0)
        return false;
    loop = errno == ELOOP;
    return true;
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

void refuseWith (const juce::File& file, const SaveTarget& target, const juce::String& what)
{
    juce::AlertWindow::showAsync (warning (target, placeOf (file) + "\n" + what + ": nothing was written. Choose another name.")
                                      .withButton (TRANS ("OK")),
                                  nullptr);
}

void refuse (const juce::File& file, const SaveTarget& target)
{
    refuseWith (file, target, juce::String (file.isDirectory() ? "is a folder" : "is not a regular file but a pipe, a device or a socket")
                                  + ", which a save does not replace");
}

void refuseDangling (const juce::File& file, const SaveTarget& target, bool loop)
{
    refuseWith (file, target, "is a link to \"" + shown (linkText (file)) + "\", "
                                  + (loop ? "which leads round in a loop of links" : "where there is no file"));
}

// Looked at again as it is written: the question may have stood open while
// something else took the name or a link was pointed elsewhere. The file
// handed on is the one chosen: its writer writes through a link.
void writeUnlessInTheWay (const juce::File& file, const SaveTarget& target, const std::function<void (const juce::File&)>& write)
{
    if (bool loop = false; isDanglingLink (file, loop))
        refuseDangling (file, target, loop);
    else if (isInTheWay (file))
        refuse (file, target);
    else
        write (file);
}

// What the question asks about: a link is named with the file it writes.
juce::String replaceQuestion (const juce::File& file)
{
    const auto link = linkText (file);
    return "\"" + shown (file.getFileName()) + "\" already exists in\n" + shown (file.getParentDirectory().getFullPathName())
           + (link.isEmpty() ? juce::String() : "\nas a link to \"" + shown (link) + "\", which the save writes")
           + "\n\nDo you want to replace it?";
}
} // namespace

void saveToChosenName (const juce::File& chosen, const SaveTarget& target, std::function<void (const juce::File&)> write)
{
    if (chosen.getFullPathName().isEmpty())
        return;

    const auto file = withExtensionAdded (chosen, target.extension);
    if (file == chosen || ! file.exists() || isInTheWay (file))
        return writeUnlessInTheWay (file, target, write);

    const auto options = warning (target, replaceQuestion (file)).withButton ("Replace").withButton ("Cancel");
    juce::AlertWindow::showAsync (options, [file, target, write = std::move (write)] (int result)
                                  {
                                      if (result == 1)
                                          writeUnlessInTheWay (file, target, write);
                                  });
}
