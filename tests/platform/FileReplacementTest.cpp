#include <gtest/gtest.h>

#include <unistd.h>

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

    // A new file is created just the same, also under the longest name a
    // folder takes, though the temporary is named after it.
    ASSERT_TRUE (replaceFileContents (folder.getChildFile ("fresh.json"), "{}"));
    EXPECT_EQ (folder.getChildFile ("fresh.json").loadFileAsString(), "{}");
    const auto longest = folder.getChildFile (juce::String::repeatedString ("x", 250) + ".json");
    ASSERT_TRUE (replaceFileContents (longest, "{}"));
    EXPECT_EQ (longest.loadFileAsString(), "{}");
    EXPECT_EQ (entriesInFolder(), 3);
}

// A target that is a symbolic link stays one: the file it names, through
// every link in turn, each read from its own folder, is replaced, and one
// that names nothing yet is made there. Links that lead round in a loop
// are not written through, and say so.
TEST_F (FileReplacementTest, WritesThroughLinksToTheFileTheyName)
{
    const auto link = [this] (const char* text, const char* name)
    {
        const auto file = folder.getChildFile (name);
        file.getParentDirectory().createDirectory();
        return ::symlink (text, file.getFullPathName().toRawUTF8()) == 0;
    };
    const auto real = folder.getChildFile ("real/settings.json");
    ASSERT_TRUE (real.create());
    ASSERT_TRUE (real.replaceWithText ("old"));
    ASSERT_TRUE (link ("links/second.json", "first.json"));
    ASSERT_TRUE (link ("../real/settings.json", "links/second.json"));
    ASSERT_TRUE (link ("real/made.json", "dangling.json"));
    ASSERT_TRUE (link ("loop-b", "loop-a"));
    ASSERT_TRUE (link ("loop-a", "loop-b"));

    ASSERT_TRUE (replaceFileContents (folder.getChildFile ("first.json"), "new"));
    EXPECT_EQ (real.loadFileAsString(), "new");
    EXPECT_EQ (folder.getChildFile ("first.json").getNativeLinkedTarget(), "links/second.json");
    EXPECT_EQ (folder.getChildFile ("links/second.json").getNativeLinkedTarget(), "../real/settings.json");

    ASSERT_TRUE (replaceFileContents (folder.getChildFile ("dangling.json"), "made"));
    EXPECT_EQ (folder.getChildFile ("real/made.json").loadFileAsString(), "made");
    EXPECT_EQ (folder.getChildFile ("dangling.json").getNativeLinkedTarget(), "real/made.json");

    juce::String why;
    EXPECT_FALSE (replaceFileContents (folder.getChildFile ("loop-a"), "x", &why));
    EXPECT_EQ (why, "Too many levels of symbolic links.");
    EXPECT_EQ (folder.getChildFile ("loop-a").getNativeLinkedTarget(), "loop-b");

    EXPECT_EQ (folder.getChildFile ("real").getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);
    EXPECT_EQ (entriesInFolder(), 6) << "a temporary left";
}

TEST_F (FileReplacementTest, FailedReplacementKeepsTheOldStateAndCleansUp)
{
    // No folder to write the temporary into: the system's reason is told.
    juce::String why;
    EXPECT_FALSE (replaceFileContents (folder.getChildFile ("missing/settings.json"), "{}", &why));
    EXPECT_EQ (why, "No such file or directory.");

    // The target's name is taken by a non-empty folder: the rename fails after
    // the temporary was written, which must then be removed again.
    const auto blocked = folder.getChildFile ("settings.json");
    blocked.createDirectory();
    blocked.getChildFile ("keep").replaceWithText ("x");

    EXPECT_FALSE (replaceFileContents (blocked, "{}", &why));
    EXPECT_EQ (why, "Is a directory.");
    EXPECT_TRUE (blocked.getChildFile ("keep").existsAsFile());
    EXPECT_EQ (entriesInFolder(), 1);
}
