#include "platform/FileReplacement.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/SymbolicLinks.h"

namespace
{
// The longest name a folder entry may have, in bytes.
constexpr size_t maxNameBytes = 255;

juce::String reasonFor (int error)
{
    return juce::String (std::strerror (error)) + ".";
}

// `name`'s bytes cut to at most `bytes`, never inside a character.
juce::String cutToBytes (const juce::String& name, size_t bytes)
{
    std::string raw (name.toRawUTF8(), name.getNumBytesAsUTF8());
    if (raw.size() <= bytes)
        return name;
    while (bytes > 0 && (static_cast<unsigned char> (raw[bytes]) & 0xc0) == 0x80)
        --bytes;
    raw.resize (bytes);
    return juce::String (juce::CharPointer_UTF8 (raw.c_str()));
}

juce::File makeTemporarySibling (const juce::File& target)
{
    // Leading dot: hidden from file browsers; same folder: the rename below
    // stays on one file system and is therefore atomic. The target's name is
    // cut where the whole would be longer than a name may be, so any name
    // the folder takes can be written.
    const auto suffix = ".tmp-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64());
    const auto room = maxNameBytes - 1 - (size_t) suffix.getNumBytesAsUTF8();
    return target.getSiblingFile ("." + cutToBytes (target.getFileName(), room) + suffix);
}

bool writeAll (int fd, const char* data, size_t size)
{
    while (size > 0)
    {
        const auto written = ::write (fd, data, size);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= (size_t) written;
    }
    return true;
}

// Who may read and write the file a save replaces; none for a new one.
std::optional<struct stat> accessOf (const juce::File& file)
{
    struct stat info {};
    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISREG (info.st_mode))
        return std::nullopt;
    return info;
}

// The replaced file's permission bits, and its group where the person may
// give it (one of their own groups); else the group the file was made with.
// A file system without modes (a FAT stick) refuses them, and its files
// have none to keep: neither stops the save.
void keepAccess (int fd, const struct stat& old)
{
    [[maybe_unused]] const auto group = ::fchown (fd, (uid_t) -1, old.st_gid);
    [[maybe_unused]] const auto mode = ::fchmod (fd, old.st_mode & 07777);
}

// Fills a new file through `fill`, with the access of the file it is to
// replace when there is one; 0 once it reached the disk, else errno and the
// file is gone again.
int writeNewFile (const juce::File& file, const std::optional<struct stat>& replaced,
                  const std::function<bool (int)>& fill)
{
    const auto& name = file.getFullPathName();
    const auto* path = name.toRawUTF8();
    // Made private until it has the replaced file's access, so a private
    // file's new bytes are never readable to others on the way.
    const int fd = ::open (path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replaced ? 0600 : 0644);
    if (fd < 0)
        return errno;
    if (replaced)
        keepAccess (fd, *replaced);

    // fsync before the rename: otherwise a power cut can leave the new name
    // pointing at a file whose data never reached the disk.
    int error = fill (fd) && ::fsync (fd) == 0 ? 0 : errno;
    if (::close (fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
        ::unlink (path);
    return error;
}

bool copyAll (int from, int to)
{
    char block[64 * 1024];
    for (;;)
    {
        const auto got = ::read (from, block, sizeof (block));
        if (got == 0)
            return true;
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (! writeAll (to, block, (size_t) got))
            return false;
    }
}

bool fail (int error, juce::String* why)
{
    if (why != nullptr)
        *why = reasonFor (error);
    return false;
}

bool replaceWith (const juce::File& target, const std::function<bool (int)>& fill, juce::String* why)
{
    int error = 0;
    const auto named = throughLinks (target, error);
    if (! named)
        return fail (error, why);

    const auto temporary = makeTemporarySibling (*named);
    if (error = writeNewFile (temporary, accessOf (*named), fill); error != 0)
        return fail (error, why);

    if (std::rename (temporary.getFullPathName().toRawUTF8(), named->getFullPathName().toRawUTF8()) != 0)
    {
        error = errno;
        temporary.deleteFile();
        return fail (error, why);
    }

    return true;
}
} // namespace

bool replaceFileContents (const juce::File& target, const juce::String& text, juce::String* why)
{
    const auto utf8 = text.toUTF8();
    return replaceFileContents (target, utf8.getAddress(), text.getNumBytesAsUTF8(), why);
}

bool replaceFileContents (const juce::File& target, const char* data, size_t size, juce::String* why)
{
    return replaceWith (target, [data, size] (int fd) { return writeAll (fd, data, size); }, why);
}

bool replaceFileWithCopy (const juce::File& target, const juce::File& source, juce::String* why)
{
    const int from = ::open (source.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
    if (from < 0)
        return fail (errno, why);
    const bool replaced = replaceWith (target, [from] (int fd) { return copyAll (from, fd); }, why);
    ::close (from);
    return replaced;
}
