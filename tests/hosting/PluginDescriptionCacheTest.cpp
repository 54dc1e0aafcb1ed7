/*
 * Checks the on-disk cache of plugin descriptions. Each module path maps to an XML file named by
 * that path's hashCode64, written with CRLF line ends and with two extra attributes that record
 * the module's size and path. A read returns the description only while the recorded size still
 * matches the module. A mismatch or a missing size deletes the entry, while damaged text is a miss
 * that never counts as a known module. CacheFixture makes a ten-byte fake module in a temporary
 * folder, and afterwards removes both that folder and the whole cache folder.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "hosting/PluginDescriptionCache.h"
#include "platform/UserFolders.h"

namespace
{
// Fills the fields that isDuplicateOf compares, so a round trip can be checked against a fresh
// copy.
juce::PluginDescription sampleDescription (const juce::String& file)
{
    juce::PluginDescription d;
    d.name = "Sample Synth";
    d.pluginFormatName = "VST3";
    d.manufacturerName = "Somebody";
    d.fileOrIdentifier = file;
    d.uniqueId = 1234;
    d.isInstrument = true;
    return d;
}

struct CacheFixture : public testing::Test
{
    CacheFixture()
    {
        // createTempFile only picks an unused name; createDirectory then makes it a folder.
        folder = juce::File::createTempFile ("cache-test");
        folder.createDirectory();
        plugin = folder.getChildFile ("Synth.vst3");
        // Ten bytes, which is the size expected in _cachedFileSize later on.
        plugin.replaceWithText ("0123456789");
    }
    ~CacheFixture() override
    {
        folder.deleteRecursively();
        // This removes the cache folder under the real app-data folder, so every test in the
        // fixture starts with an empty cache.
        pluginCacheFolder().deleteRecursively();
    }

    juce::File folder, plugin;
};
} // namespace

TEST (PluginDescriptionCacheNames, FileNameIsTheSignedHashOfThePathAsGiven)
{
    EXPECT_EQ (pluginCacheFolder(), getAppDataFolder().getChildFile ("plugin_cache"));
    EXPECT_EQ (pluginCacheFile ("abc").getFileName(), "999494.xml");
    // The empty path still gets a file, named from a hash of 0.
    EXPECT_EQ (pluginCacheFile ("").getFileName(), "0.xml");
    // Long paths wrap around into negative numbers.
    const auto longName = pluginCacheFile ("/home/someone/.vst3/Some Synth.vst3").getFileName();
    EXPECT_EQ (longName, juce::String (juce::String ("/home/someone/.vst3/Some Synth.vst3").hashCode64()) + ".xml");
    // The hash is taken of the path exactly as given, so paths that differ only in case get
    // different files.
    EXPECT_NE (pluginCacheFile ("/A/x.vst3"), pluginCacheFile ("/a/x.vst3"));
}

TEST_F (CacheFixture, WrittenEntryReadsBackWithSizeAndPathAndCrLf)
{
    const auto path = plugin.getFullPathName();
    // Nothing has been written yet, so this read is a miss.
    EXPECT_EQ (readPluginCache (path), nullptr);

    writePluginCache (path, sampleDescription (path));
    const auto file = pluginCacheFile (path);
    ASSERT_TRUE (file.existsAsFile());

    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")) << text;
    // Once each CRLF is removed, no bare LF may remain: every line ends in CRLF.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));
    const auto xml = juce::parseXML (file);
    EXPECT_EQ (xml->getTagName(), "PLUGIN");
    EXPECT_EQ (xml->getStringAttribute ("_cachedFileSize"), "10");
    EXPECT_EQ (xml->getStringAttribute ("_cachedFilePath"), path);
    // The two attributes follow the framework's own.
    const auto n = xml->getNumAttributes();
    EXPECT_EQ (xml->getAttributeName (n - 2), "_cachedFileSize");
    EXPECT_EQ (xml->getAttributeName (n - 1), "_cachedFilePath");

    const auto read = readPluginCache (path);
    ASSERT_NE (read, nullptr);
    EXPECT_TRUE (read->isDuplicateOf (sampleDescription (path)));
    EXPECT_EQ (read->name, "Sample Synth");
    // pluginCacheKnowsModule agrees with a successful read.
    EXPECT_TRUE (pluginCacheKnowsModule (path));
}

TEST_F (CacheFixture, SizeChangeOrMissingSizeDeletesTheEntry)
{
    const auto path = plugin.getFullPathName();
    writePluginCache (path, sampleDescription (path));
    // The module grows to 11 bytes, which no longer matches the recorded 10, so the read deletes
    // the entry.
    plugin.appendText ("x");
    EXPECT_EQ (readPluginCache (path), nullptr);
    EXPECT_FALSE (pluginCacheFile (path).exists());

    writePluginCache (path, sampleDescription (path));
    auto xml = juce::parseXML (pluginCacheFile (path));
    // With the size attribute removed, the read has nothing to compare, and the entry is deleted
    // as well.
    xml->removeAttribute ("_cachedFileSize");
    pluginCacheFile (path).replaceWithText (xml->toString());
    EXPECT_EQ (readPluginCache (path), nullptr);
    EXPECT_FALSE (pluginCacheFile (path).exists());

    // Unparsable: a miss, but the file stays.
    pluginCacheFile (path).replaceWithText ("not xml");
    EXPECT_EQ (readPluginCache (path), nullptr);
    EXPECT_TRUE (pluginCacheFile (path).exists());
}

TEST_F (CacheFixture, DamagedEntriesAreMissesThatNeverReadPastTheirEnd)
{
    // Not UTF-8 at the end of the file once read past the end of the
    // framework's buffer; the others hang or overflow its parser.
    const auto path = plugin.getFullPathName();
    // The start tag is left open so that each case below can add its own ending.
    const std::string entry = "<PLUGIN name=\"Sample Synth\" format=\"VST3\" file=\"" + path.toStdString()
                            + "\" _cachedFileSize=\"10\" _cachedFilePath=\"" + path.toStdString() + "\"";
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";

    pluginCacheFolder().createDirectory();
    // The four endings are a lead byte cut short inside an attribute, a processing instruction
    // inside the element, 100000 nested tags, and two leading bytes that are not UTF-8.
    for (const auto& bytes : { entry + " a=\"\xc3", entry + "><?x?></PLUGIN>",
                               entry + ">" + deep, std::string ("\xff\xfe<PLUGIN/>") })
    {
        ASSERT_TRUE (pluginCacheFile (path).replaceWithData (bytes.data(), bytes.size()));
        // The last ten bytes are printed so that a failure names the case.
        EXPECT_EQ (readPluginCache (path), nullptr) << bytes.substr (bytes.size() - 10);
        EXPECT_FALSE (pluginCacheKnowsModule (path));
    }

    ASSERT_TRUE (pluginCacheFile (path).replaceWithText (entry + "/>"));
    // This is the control: the same attributes, closed properly, read fine.
    EXPECT_NE (readPluginCache (path), nullptr) << "the same entry, whole, reads";

    // A character cut short after it is a stray byte like any other.
    const auto cut = entry + "/>\xe2\x82";
    ASSERT_TRUE (pluginCacheFile (path).replaceWithData (cut.data(), cut.size()));
    EXPECT_NE (readPluginCache (path), nullptr);
}

// A bundle folder's size is recorded as 0. Adding a file inside it, or deleting it, still matches
// 0, so the entry keeps reading.
TEST_F (CacheFixture, BundleFolderCountsAsSizeZeroEvenWhenGone)
{
    const auto bundle = folder.getChildFile ("Bundle.vst3");
    bundle.getChildFile ("Contents").createDirectory();
    const auto path = bundle.getFullPathName();
    writePluginCache (path, sampleDescription (path));
    EXPECT_EQ (juce::parseXML (pluginCacheFile (path))->getStringAttribute ("_cachedFileSize"), "0");

    bundle.getChildFile ("Contents/more.bin").replaceWithText ("grown");
    EXPECT_NE (readPluginCache (path), nullptr);
    bundle.deleteRecursively();
    EXPECT_NE (readPluginCache (path), nullptr);
}

TEST_F (CacheFixture, HugeFileSizeIsCutToThirtyTwoBits)
{
    const auto big = folder.getChildFile ("Big.vst3");
    big.create();
    // A sparse 5000000000-byte file. Its size keeps the low 32 bits: 5000000000 - 4294967296 =
    // 705032704, and that is also what gets written and compared.
    ASSERT_EQ (::truncate (big.getFullPathName().toRawUTF8(), 5000000000LL), 0);
    EXPECT_EQ (pluginCacheSizeOf (big.getFullPathName()), 705032704);

    writePluginCache (big.getFullPathName(), sampleDescription (big.getFullPathName()));
    EXPECT_EQ (juce::parseXML (pluginCacheFile (big.getFullPathName()))->getStringAttribute ("_cachedFileSize"),
               "705032704");
    EXPECT_NE (readPluginCache (big.getFullPathName()), nullptr);
}
