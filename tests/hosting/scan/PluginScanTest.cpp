#include <gtest/gtest.h>

#include "hosting/scan/PluginScanner.h"
#include "hosting/scan/ScanCache.h"
#include "hosting/scan/ScanTestTree.h"
#include "settings/FailedWrites.h"

TEST (QuickScan, FindsKnownNamesInAnyLetterCaseDirectlyOrOneFolderDown)
{
    ScanTestTree installs;
    const auto first = installs.folder ("first");
    const auto second = installs.folder ("second");
    const auto serum = installs.bundle ("first/Serum 2.vst3");
    const auto vital = installs.file ("first/VITAL.VST3");
    const auto diva = installs.bundle ("second/Vendor/Diva.vst3");
    installs.bundle ("second/Hive 2/hive 2.vst3");
    installs.bundle ("second/Deep/Er/Repro.vst3");   // two levels down: deep scan only
    installs.bundle ("second/Pack.vst3/Dexed.vst3"); // inside a bundle: never looked at
    installs.bundle ("first/Ozone.vst3");            // an effect is never probed
    installs.bundle ("first/Unknown Thing.vst3");

    ScannerRig rig ({ installs.root.getChildFile ("missing"), first, second, serum });
    ASSERT_TRUE (quickScanNow (rig.scanner));

    EXPECT_EQ (rig.names(), juce::StringArray ({ "Diva", "Hive 2", "Serum 2", "Vital" }));
    ASSERT_NE (rig.find ("Serum 2"), nullptr);
    EXPECT_EQ (rig.find ("Serum 2")->tier, CompatTier::Verified);
    EXPECT_EQ (rig.find ("Serum 2")->guide, "MPE ready out of the box");
    EXPECT_EQ (rig.find ("Serum 2")->path, serum.getFullPathName());
    // The file as it lies on disk, so that it can be loaded.
    EXPECT_EQ (rig.find ("Vital")->path, vital.getFullPathName());
    EXPECT_EQ (rig.find ("Diva")->path, diva.getFullPathName());
    EXPECT_FALSE (rig.scanner.hasFullScan());
    EXPECT_FALSE (rig.scanner.cacheFile.exists()) << "only the deep scan writes the cache";
}

TEST (QuickScan, KeepsWhatIsListedAndAddsEachSynthOnce)
{
    ScanTestTree installs;
    const auto folder = installs.folder ("vst3");
    installs.bundle ("vst3/Serum 2.vst3");
    ScannerRig rig ({ folder, folder });

    ASSERT_TRUE (quickScanNow (rig.scanner));
    installs.bundle ("vst3/Dexed.vst3");
    ASSERT_TRUE (quickScanNow (rig.scanner));
    EXPECT_EQ (rig.names(), juce::StringArray ({ "Dexed", "Serum 2" }));

    // Gone from disk: a quick scan adds, it never removes.
    installs.root.getChildFile ("vst3/Dexed.vst3").deleteRecursively();
    ASSERT_TRUE (quickScanNow (rig.scanner));
    EXPECT_EQ (rig.names(), juce::StringArray ({ "Dexed", "Serum 2" }));
}

TEST (DeepScan, WalksFourLevelsTakesEachStemOnceAndWritesTheCache)
{
    ScanTestTree installs;
    const auto a = installs.folder ("a");
    const auto b = installs.folder ("b");
    installs.bundle ("a/Diva.vst3");
    installs.bundle ("b/Diva.vst3");                       // same stem later: skipped
    installs.bundle ("a/1/2/3/4/Level Four.vst3");         // depth 4: entered
    installs.bundle ("a/1/2/3/4/5/Level Five.vst3");       // depth 5: not entered
    installs.bundle ("a/Pack.vst3/Contents/Inner.vst3");   // a bundle is never entered
    installs.bundle ("a/Noctavelle.vst3");
    installs.file ("b/sub/noctavelle.vst3");
    installs.file ("b/.hidden/Hidden Synth.vst3");
    installs.file ("b/readme.txt");
    installs.bundle ("b/Echo Box.vst3", R"({"Sub Categories":["Fx","Reverb"]})");

    ScannerRig rig ({ a, b, a, installs.root.getChildFile ("b/readme.txt") });
    ASSERT_TRUE (deepScanNow (rig.scanner));

    EXPECT_EQ (rig.names(),
               juce::StringArray ({ "Diva", "Echo Box", "Hidden Synth", "Level Four", "Pack" }));
    EXPECT_EQ (rig.find ("Diva")->path, a.getChildFile ("Diva.vst3").getFullPathName());
    EXPECT_EQ (rig.find ("Diva")->tier, CompatTier::Verified);
    EXPECT_EQ (rig.find ("Echo Box")->tier, CompatTier::NotSynth);
    EXPECT_EQ (rig.find ("Pack")->tier, CompatTier::Unknown);
    EXPECT_TRUE (rig.scanner.hasFullScan());

    // The cache holds the same list, and a fresh scanner reads it back.
    ScannerRig reader ({});
    reader.scanner.cacheFile = rig.scanner.cacheFile;
    ASSERT_TRUE (reader.scanner.loadCache());
    EXPECT_TRUE (reader.scanner.hasFullScan());
    EXPECT_EQ (reader.names(), rig.names());
    EXPECT_EQ (reader.find ("Echo Box")->guide, "Effect plugin");
    EXPECT_EQ (reader.scanner.entriesWithTier (CompatTier::Unknown).size(), 3);

    // A scan that finds nothing leaves an empty list and an empty cache,
    // which the browser treats as no cache at all.
    rig.scanner.scanFolders = [] { return juce::Array<juce::File>(); };
    ASSERT_TRUE (deepScanNow (rig.scanner));
    EXPECT_TRUE (rig.scanner.getEntries().isEmpty());
    EXPECT_EQ (rig.scanner.cacheFile.getSize(), 0);
    ScannerRig again ({});
    again.scanner.cacheFile = rig.scanner.cacheFile;
    EXPECT_FALSE (again.scanner.loadCache());
}

// The cache's name links into a folder that is not there (a drive not
// mounted): the failed write is noted for the person once, however many
// scans fail after it, the list stays for the run, and once the folder is
// back the next scan writes through the link.
TEST (DeepScan, ACacheWriteThatFailsIsSaidOnceAndTheNextScanWritesTheList)
{
    ScanTestTree installs;
    const auto a = installs.folder ("a");
    installs.bundle ("a/Diva.vst3");
    ScannerRig rig (juce::Array<juce::File> { a });
    const auto target = installs.root.getChildFile ("unmounted/scan_results.cache");
    ASSERT_TRUE (rig.scanner.cacheFile.getParentDirectory().createDirectory());
    ASSERT_TRUE (target.createSymbolicLink (rig.scanner.cacheFile, true));
    takeFailedWrites();

    for (int scan = 0; scan < 2; ++scan)
    {
        SCOPED_TRACE ("scan " + std::to_string (scan));
        ASSERT_TRUE (deepScanNow (rig.scanner));
        EXPECT_EQ (rig.names(), juce::StringArray ({ "Diva" }));
        const auto said = takeFailedWrites();
        ASSERT_EQ (said.size(), scan == 0 ? 1 : 0) << said.joinIntoString ("\n");
        if (scan == 0)
        {
            EXPECT_TRUE (said[0].startsWith ("The Deep Scan's list of synths could not be written to "
                                             + rig.scanner.cacheFile.getFullPathName() + ": No such file or directory."))
                << said[0];
        }
    }

    ASSERT_TRUE (target.getParentDirectory().createDirectory());
    ASSERT_TRUE (deepScanNow (rig.scanner));
    EXPECT_TRUE (rig.scanner.cacheFile.isSymbolicLink());
    EXPECT_EQ (readScanCache (target).size(), 1);
    EXPECT_TRUE (takeFailedWrites().isEmpty());
}

TEST (ScanCache, DamagedLinesAreSkippedOrReadAsFarAsTheyGo)
{
    const struct
    {
        const char* line;
        int count;
        int tier;
        const char* name;
        const char* path;
        const char* guide;
    } cases[] = {
        { "1|Zebra2|/v/Zebra2.vst3", 1, 1, "Zebra2", "/v/Zebra2.vst3", "" },
        { "abc|X|/v/X.vst3|g", 1, 0, "X", "/v/X.vst3", "g" },
        { "2x|X|/v/X.vst3|g|extra|more", 1, 2, "X", "/v/X.vst3", "g" },
        { "7|X|/v/X.vst3|g", 1, 3, "X", "/v/X.vst3", "g" },            // no such tier
        { "99999999999999|X|/v/X.vst3|", 1, 3, "X", "/v/X.vst3", "" }, // no overflow
        { "-1|X|/v/X.vst3|", 1, 0, "X", "/v/X.vst3", "" },
        { "0||", 1, 0, "", "", "" },
        { "1|X", 0, 0, "", "", "" },
        { "", 0, 0, "", "", "" },
        { "\xff\xfe|", 0, 0, "", "", "" },
        // A path escaped by this version, and one of an earlier version that
        // merely holds escape-like text: read as written.
        { "0%|A|/v/a%7Cb%0Ac%0Dd%25%41%7|g", 1, 0, "A", "/v/a|b\nc\rd%%41%7", "g" },
        { "1|A|/v/a%7Cb%25.vst3|", 1, 1, "A", "/v/a%7Cb%25.vst3", "" },
        { "x%|A|/v/a%7C.vst3|", 1, 0, "A", "/v/a%7C.vst3", "" },
    };
    for (const auto& c : cases)
    {
        const auto entries = parseScanCache (juce::String::fromUTF8 (c.line));
        ASSERT_EQ (entries.size(), c.count) << c.line;
        if (c.count == 0)
            continue;
        EXPECT_EQ (entries[0].tier, c.tier) << c.line;
        EXPECT_EQ (entries[0].name, c.name) << c.line;
        EXPECT_EQ (entries[0].path, c.path) << c.line;
        EXPECT_EQ (entries[0].guide, c.guide) << c.line;
    }
}

TEST (ScanCache, FieldsWithSeparatorsOrLineBreaksStayOneEntryAndPathsStayExact)
{
    ScanTestTree tree;
    const auto file = tree.root.getChildFile ("deep/er/scan_results.cache");
    juce::Array<SynthEntry> written;
    written.add ({ "A|B", "/v/A|B\n100%25.vst3", 0, "step 1\r\nstep 2|3" });
    written.add ({ "Plain", "/v/Plain 100%.vst3", 2, "" });
    ASSERT_TRUE (writeScanCache (file, written));

    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.endsWith ("\r\n"));
    EXPECT_EQ (juce::StringArray::fromLines (text.trimEnd()).size(), 2);
    // A line without such a path is written as earlier versions wrote it.
    EXPECT_TRUE (text.contains ("\r\n2|Plain|/v/Plain 100%.vst3|\r\n"));

    const auto read = readScanCache (file);
    ASSERT_EQ (read.size(), 2);
    EXPECT_EQ (read[0].tier, 0);
    EXPECT_EQ (read[0].name, juce::String::fromUTF8 ("A\xc2\xa6" "B"));
    EXPECT_EQ (read[0].path, "/v/A|B\n100%25.vst3");
    EXPECT_EQ (read[0].guide, juce::String::fromUTF8 ("step 1  step 2\xc2\xa6" "3"));
    EXPECT_EQ (read[1].name, "Plain");
    EXPECT_EQ (read[1].path, "/v/Plain 100%.vst3");
    EXPECT_EQ (read[1].tier, 2);
    EXPECT_TRUE (readScanCache (tree.root.getChildFile ("absent")).isEmpty());
}
