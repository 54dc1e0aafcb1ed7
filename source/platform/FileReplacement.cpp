#include "platform/FileReplacement.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include <fcntl.h>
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

// Fills a new file through `fill`; 0 once it reached the disk, else errno
// and the file is gone again.
int writeNewFile (const juce::File& file, const std::function<bool (int)>& fill)
{
    const auto& name = file.getFullPathName();
    const auto* path = name.toRawUTF8();
    const int fd = ::open (path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno;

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
    const auto named = throughLinks (target);
    if (! named)
        return fail (ELOOP, why);

    const auto temporary = makeTemporarySibling (*named);
    if (const int error = writeNewFile (temporary, fill); error != 0)
        return fail (error, why);

    if (std::rename (temporary.getFullPathName().toRawUTF8(), named->getFullPathName().toRawUTF8()) != 0)
    {
        const int error = errno;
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
