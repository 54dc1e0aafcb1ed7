#include "platform/SymbolicLinks.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace
{
// The kernel gives up after as many links on one path.
constexpr int maxLinksFollowed = 40;

bool readLink (const std::string& path, std::string& text)
{
    text.assign (4096, '\0');
    const auto size = ::readlink (path.c_str(), text.data(), text.size());
    if (size <= 0 || (size_t) size >= text.size())
        return false;
    text.resize ((size_t) size);
    return true;
}

// The full path `path` as the system reaches it: its folders in turn, each
// link among them followed before a ".." after it applies, then its last
// name as it stands, which need not exist yet. A last name that is itself
// a folder's (".." or ".") is reached whole. False, with errno, when the
// way is not there.
bool reach (const std::string& path, std::string& reached)
{
    const auto slash = path.rfind ('/');
    const auto name = slash == std::string::npos ? path : path.substr (slash + 1);
    const bool folderItself = name.empty() || name == "." || name == "..";
    const auto folder = folderItself ? path : path.substr (0, std::max<size_t> (slash, 1));
    char real[PATH_MAX];
    if (::realpath (folder.c_str(), real) == nullptr)
        return false;
    reached = real;
    if (! folderItself)
        reached += (reached == "/" ? "" : "/") + name;
    return true;
}

std::string folderOf (const std::string& reached)
{
    return reached.substr (0, reached.rfind ('/'));
}
} // namespace

juce::String linkText (const juce::File& file)
{
    std::string text;
    if (file.getFullPathName().isEmpty() || ! readLink (file.getFullPathName().toStdString(), text))
        return {};
    // The bytes as they are, as a name on disk is kept.
    return juce::String (juce::CharPointer_UTF8 (text.c_str()));
}

// A path is never made into a juce::File on the way: that tidies "a/.."
// away by name, where the system follows "a" first when it is a link.
std::optional<juce::File> throughLinks (const juce::File& file, int& error)
{
    auto path = file.getFullPathName().toStdString();
    std::string reached, text;
    for (int followed = 0;; ++followed)
    {
        if (! reach (path, reached))
        {
            error = errno;
            return std::nullopt;
        }
        if (! readLink (reached, text))
            return juce::File (juce::String (juce::CharPointer_UTF8 (reached.c_str())));
        if (followed == maxLinksFollowed)
        {
            error = ELOOP;
            return std::nullopt;
        }
        path = text.front() == '/' ? text : folderOf (reached) + "/" + text;
    }
}
