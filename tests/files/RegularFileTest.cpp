#include <gtest/gtest.h>

#include "files/RegularFile.h"
#include "support/StuckPipe.h"

// Only a regular file within the caller's limit is read. A pipe and a
// device report a size of 0, so a size check alone lets them through: one
// blocks the reader for ever, the other never ends.
TEST (RegularFile, PipesDevicesFoldersAndOversizedFilesAreNotRead)
{
    const auto folder = juce::File::createTempFile ("regular-file");
    ASSERT_TRUE (folder.createDirectory());
    const auto small = folder.getChildFile ("small.nv");
    ASSERT_TRUE (small.replaceWithText ("12345"));
    const auto linkToZero = folder.getChildFile ("zero.nv");
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (linkToZero, true));
    StuckPipe pipe (folder.getChildFile ("pipe.nv"));
    ASSERT_TRUE (pipe.isMade());

    using R = regularFile::ReadResult;
    const struct
    {
        juce::File file;
        std::int64_t limit;
        R expected;
    } cases[] = {
        { small, 5, R::read },
        { small, 4, R::tooLarge },
        { pipe.getFile(), 1 << 20, R::notRegular },
        { juce::File ("/dev/zero"), 1 << 20, R::notRegular },
        { linkToZero, 1 << 20, R::notRegular },
        { folder, 1 << 20, R::notRegular },
        { folder.getChildFile ("missing.nv"), 1 << 20, R::notRegular },
        { juce::File(), 1 << 20, R::notRegular },
    };
    for (const auto& c : cases)
    {
        juce::MemoryBlock data;
        EXPECT_EQ (regularFile::load (c.file, c.limit, data), c.expected) << c.file.getFullPathName();
        EXPECT_EQ (regularFile::isRegular (c.file), c.file == small) << c.file.getFullPathName();
        EXPECT_EQ (data.getSize(), c.expected == R::read ? 5u : 0u) << c.file.getFullPathName();
    }
    EXPECT_FALSE (pipe.hadToRelease()) << "the pipe was opened for reading and blocked";
    folder.deleteRecursively();
}
