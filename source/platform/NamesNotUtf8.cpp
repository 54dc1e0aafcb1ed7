#include "platform/NamesNotUtf8.h"

#include <algorithm>
#include <string>

#include <sys/stat.h>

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

namespace
{
bool isAscii (char c)
{
    return (unsigned char) c < 0x80;
}

bool hasNonAscii (std::string_view bytes)
{
    return std::any_of (bytes.begin(), bytes.end(), [] (char c) { return ! isAscii (c); });
}

// Whether `chosen` (UTF-8) may be `raw` read in another character set: the
// ASCII they hold is the same, and each stretch of other bytes reads as a
// stretch of other characters, at least one byte to a character (one in the
// old single-byte sets, two in the East Asian ones).
bool mayReadAs (std::string_view raw, std::string_view chosen)
{
    size_t i = 0, j = 0;
    while (i < raw.size() && j < chosen.size())
    {
        if (isAscii (raw[i]) || isAscii (chosen[j]))
        {
            if (raw[i++] != chosen[j++])
                return false;
            continue;
        }
        size_t bytes = 0, characters = 0;
        for (; i < raw.size() && ! isAscii (raw[i]); ++i)
            ++bytes;
        for (; j < chosen.size() && ! isAscii (chosen[j]); ++j)
            characters += ((unsigned char) chosen[j] & 0xc0) != 0x80 ? 1u : 0u;
        if (characters > bytes)
            return false;
    }
    return i == raw.size() && j == chosen.size();
}

// The entry of `folder` other than `name` that `name` may stand for.
std::optional<NameClash> clashIn (const std::string& folder, std::string_view name, bool exists, bool isLastName)
{
    const auto shown = shownByFramework (std::string (name));
    const bool nameIsUtf8 = isWellFormedUtf8 (name);
    const bool mayShowAlike = shown.containsChar (strayByteShownAs());
    const bool mayReadAlike = ! exists && nameIsUtf8 && hasNonAscii (name);
    if (! mayShowAlike && ! mayReadAlike)
        return std::nullopt;

    std::optional<NameClash> found;
    forEachFolderEntry (juce::File (juce::String (juce::CharPointer_UTF8 (folder.c_str()))), [&] (std::string_view entry, unsigned char) {
        if (found || entry == name || (nameIsUtf8 && isWellFormedUtf8 (entry)))
            return;
        if (mayShowAlike && shownByFramework (std::string (entry)) == shown)
            found = NameClash { NameClash::Kind::shownAlike, shown, textFromOutside (nameIsUtf8 ? entry : name), {}, isLastName };
        else if (mayReadAlike && mayReadAs (entry, name))
            found = NameClash { NameClash::Kind::readAlike, textFromOutside (name), textFromOutside (entry), {}, isLastName };
    });
    if (found)
        found->folder = textFromOutside (folder);
    return found;
}
} // namespace

std::optional<NameClash> firstNameClash (const juce::File& chosen)
{
    const std::string path (chosen.getFullPathName().toRawUTF8());
    if (path.empty() || path[0] != '/')
        return std::nullopt;

    // Outermost first: past a name that is not there, nothing more can be.
    std::string folder = "/";
    for (size_t start = 1; start < path.size();)
    {
        auto end = path.find ('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string_view name (path.data() + start, end - start);
        start = path.find_first_not_of ('/', end);
        if (name.empty())
            continue;

        const auto here = (folder.back() == '/' ? folder : folder + "/") + std::string (name);
        struct stat info;
        const bool exists = ::lstat (here.c_str(), &info) == 0;
        if (auto clash = clashIn (folder, name, exists, start == std::string::npos))
            return clash;
        if (! exists)
            return std::nullopt;
        folder = here;
    }
    return std::nullopt;
}
