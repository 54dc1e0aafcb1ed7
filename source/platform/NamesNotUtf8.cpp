#include "platform/NamesNotUtf8.h"

#include <string>

#include "engine/OutsideText.h"
#include "platform/FolderEntries.h"

namespace
{
// What the framework shows for a name of raw bytes: it decodes them one
// character at a time, and its decoder reads each stray byte as a
// character of its own.
juce::String shownByFramework (const std::string& bytes)
{
    const juce::String kept (juce::CharPointer_UTF8 (bytes.c_str()));
    juce::String shown;
    shown.preallocateBytes (bytes.size());
    for (auto p = kept.getCharPointer(); ! p.isEmpty();)
        shown += p.getAndAdvance();
    return shown;
}

// The character a stray byte is shown as: only a name holding it can be
// the way another name that is not UTF-8 is shown.
juce::juce_wchar strayByteShownAs()
{
    static const auto shown = shownByFramework ("\xff")[0];
    return shown;
}
} // namespace

std::optional<NameNotUtf8> firstNameNotUtf8 (const juce::String& path)
{
    const std::string_view bytes (path.toRawUTF8(), path.getNumBytesAsUTF8());
    for (size_t start = 0; start < bytes.size();)
    {
        auto end = bytes.find ('/', start);
        if (end == std::string_view::npos)
            end = bytes.size();
        const auto name = bytes.substr (start, end - start);
        if (! isWellFormedUtf8 (name))
            return NameNotUtf8 { textFromOutside (name), bytes.find_first_not_of ('/', end) == std::string_view::npos };
        start = end + 1;
    }
    return std::nullopt;
}

std::optional<juce::String> siblingShownAs (const juce::File& chosen)
{
    const auto name = chosen.getFileName();
    if (name.isEmpty() || ! name.containsChar (strayByteShownAs()))
        return std::nullopt;

    std::optional<juce::String> found;
    forEachFolderEntry (chosen.getParentDirectory(), [&] (std::string_view bytes, unsigned char) {
        if (! found && ! isWellFormedUtf8 (bytes) && shownByFramework (std::string (bytes)) == name)
            found = textFromOutside (bytes);
    });
    return found;
}
