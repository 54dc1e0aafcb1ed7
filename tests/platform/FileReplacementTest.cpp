#include <gtest/gtest.h>

#include "platform/FileReplacement.h"
#include "support/TestEnvironment.h"

namespace
{
class FileReplacementTest : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = NoctavelleTestEnvironment::getRoot().getChildFile ("replace");
        folder.deleteRecursively();
        folder.createDirectory();
    }

    void TearDown() override { folder.deleteRecursively(); }

    int entriesInFolder() const
    {
        return folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*");
    }

    juce::File folder;
};
} // namespace

TEST_F (FileReplacementTest, ReplacesContentsAndLeavesNoTemporaryBehind)
{
    const auto target = folder.getChildFile ("settings.json");
    target.replaceWithText ("old");

    const auto text = juce::String::fromUTF8 (u8"{\"name\": \"Caf\u00e9 \u2713\"}");
    ASSERT_TRUE (replaceFileContents (target, text));

    juce::MemoryBlock bytes;
    target.loadFileAsData (bytes);
    EXPECT_EQ (bytes.getSize(), text.getNumBytesAsUTF8()) << "UTF-8, no byte-order mark, no line break";
    EXPECT_EQ (target.loadFileAsString(), text);
    EXPECT_EQ (entriesInFolder(), 1);

    // A new file is created just the same.
    ASSERT_TRUE (replaceFileContents (folder.getChildFile ("fresh.json"), "{}"));
    EXPECT_EQ (folder.getChildFile ("fresh.json").loadFileAsString(), "{}");
}

TEST_F (FileReplacementTest, FailedReplacementKeepsTheOldStateAndCleansUp)
{
    // No folder to write the temporary into.
    EXPECT_FALSE (replaceFileContents (folder.getChildFile ("missing/settings.json"), "{}"));

    // The target's name is taken by a non-empty folder: the rename fails after
    // the temporary was written, which must then be removed again.
    const auto blocked = folder.getChildFile ("settings.json");
    blocked.createDirectory();
    blocked.getChildFile ("keep").replaceWithText ("x");

    EXPECT_FALSE (replaceFileContents (blocked, "{}"));
    EXPECT_TRUE (blocked.getChildFile ("keep").existsAsFile());
    EXPECT_EQ (entriesInFolder(), 1);
}
