#include "platform/SymbolicLinks.h"

#include <climits>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace
{
// The kernel gives up after as many links on one path.
constexpr int maxLinksFollowed = 40;

bool readLink (const juce::String& path, std::string& text)
{
    text.assign (4096, '\0');
    const auto size = ::readlink (path.toRawUTF8(), text.data(), text.size());
    if (size <= 0 || (size_t) size >= text.size())
        return false;
    text.resize ((size_t) size);
    return true;
}

// The folder `path` lies in as the system finds it: a path read from a
// link, tidied of its ".." by name, then goes where the system takes it
// even when that folder was reached through another link.
juce::String realFolderOf (const juce::String& path)
{
    const auto folder = juce::File (path).getParentDirectory().getFullPathName();
    char real[PATH_MAX];
    return ::realpath (folder.toRawUTF8(), real) != nullptr ? juce::String (juce::CharPointer_UTF8 (real)) : folder;
}
} // namespace

juce::String linkText (const juce::File& file)
{
    std::string text;
    if (file.getFullPathName().isEmpty() || ! readLink (file.getFullPathName(), text))
        return {};
    // The bytes as they are, as a name on disk is kept.
    return juce::String (juce::CharPointer_UTF8 (text.c_str()));
}

std::optional<juce::File> throughLinks (const juce::File& file)
{
    auto path = file.getFullPathName();
    std::string text;
    for (int followed = 0; path.isNotEmpty() && readLink (path, text); ++followed)
    {
        if (followed == maxLinksFollowed)
            return std::nullopt;
        const juce::String next (juce::CharPointer_UTF8 (text.c_str()));
        path = juce::File (next.startsWithChar ('/') ? next : realFolderOf (path) + "/" + next).getFullPathName();
    }
    return juce::File (path);
}
