// Scan folders and cache files as an attacker or an unlucky user leaves
// them: the scans end quickly, take little memory and still list what is
// really installed.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "hosting/scan/PluginScanner.h"
#include "hosting/scan/ScanCache.h"
#include "hosting/scan/ScanTestTree.h"
#include "support/HostileFiles.h"
#include "support/SanitizerSlowdown.h"

namespace
{
// The browser's Deep Scan: on the worker, the result landing through the
// message thread. False when it cost more than `cpuLimitMs` of processor
// time, or did not end within ten seconds (a scan stuck on a FIFO is then
// released so that the test can go on).
bool deepScanWithin (ScannerRig& rig, double cpuLimitMs, const juce::File& fifosUnder)
{
    bool finished = false;
    const auto cpuBefore = cpuMilliseconds (CLOCK_PROCESS_CPUTIME_ID);
    rig.scanner.startDeepScan ([&finished] { finished = true; });
    if (pumpUntil ([&finished] { return finished; }, 10000))
        return cpuMilliseconds (CLOCK_PROCESS_CPUTIME_ID) - cpuBefore < cpuLimitMs;
    pumpUntil ([&] {
        releaseFifos (rig.tree.root);
        releaseFifos (fifosUnder);
        return finished;
    }, 600000);
    return false;
}

void link (const juce::File& from, const juce::File& to)
{
    ASSERT_EQ (::symlink (to.getFullPathName().toRawUTF8(), from.getFullPathName().toRawUTF8()), 0)
        << from.getFullPathName();
}
} // namespace

// Links back to the scan folder made the walk list the same folders once per
// path of links down to the depth limit: 20 of them took 24 s.
TEST (DeepScan, VisitsEachRealFolderOnceWhateverLinksLeadThere)
{
    ScanTestTree installs;
    const auto vst3 = installs.folder ("vst3");
    installs.bundle ("vst3/Diva.vst3");
    installs.bundle ("vst3/Vendor/Odd Synth.vst3");
    for (int i = 0; i < 20; ++i)
        link (vst3.getChildFile ("loop" + juce::String (i)), vst3);
    link (vst3.getChildFile ("Vendor/up"), vst3);
    // Packages install links to bundles and folders kept elsewhere.
    link (vst3.getChildFile ("Linked.vst3"), installs.bundle ("elsewhere/Real Name.vst3"));
    installs.bundle ("shared/Shared Synth.vst3");
    link (vst3.getChildFile ("Shared"), installs.root.getChildFile ("shared"));
    // Links that lead nowhere: a loop of two, and a dangling one.
    link (vst3.getChildFile ("x"), vst3.getChildFile ("y"));
    link (vst3.getChildFile ("y"), vst3.getChildFile ("x"));
    link (vst3.getChildFile ("gone"), installs.root.getChildFile ("gone"));
    // "z" is first met through a/b/c/d at the depth limit, where its "y" is
    // too deep; met again directly, "y" is in reach and must be walked.
    installs.folder ("vst3/a/b/c");
    link (vst3.getChildFile ("a/b/c/d"), vst3.getChildFile ("z"));
    installs.bundle ("vst3/z/y/Deep.vst3");

    ScannerRig rig ({ vst3, vst3.getChildFile ("loop3") });
    EXPECT_TRUE (deepScanWithin (rig, 1000, installs.root));

    EXPECT_EQ (rig.names(), juce::StringArray ({ "Deep", "Diva", "Linked", "Odd Synth", "Shared Synth" }));
    ASSERT_NE (rig.find ("Linked"), nullptr);
    EXPECT_EQ (rig.find ("Linked")->path, vst3.getChildFile ("Linked.vst3").getFullPathName());
    ASSERT_NE (rig.find ("Shared Synth"), nullptr);
    EXPECT_EQ (rig.find ("Shared Synth")->path, vst3.getChildFile ("Shared/Shared Synth.vst3").getFullPathName());
    ASSERT_NE (rig.find ("Deep"), nullptr);
    EXPECT_EQ (rig.find ("Deep")->path, vst3.getChildFile ("z/y/Deep.vst3").getFullPathName());
}

// A moduleinfo.json linked to /dev/zero took the program down out of memory,
// a FIFO blocked the scan for ever, a sparse file cost its whole size; the
// fx cache was read the same way. Each now reads as no description or no
// cache, and the bundles around them are classified as before.
TEST (DeepScan, HostileDescriptionsAndFxCachesReadAsAbsent)
{
    ScanTestTree installs;
    const auto vst3 = installs.folder ("vst3");
    installs.bundle ("vst3/Echo Box.vst3", R"({"Sub Categories":["Fx","Delay"]})");
    for (const auto shape : allHostileFiles)
    {
        const auto bundle = installs.bundle ("vst3/" + juce::String (describe (shape)).replace ("/", " ") + ".vst3");
        ASSERT_TRUE (bundle.getChildFile ("Contents/Resources").createDirectory());
        ASSERT_TRUE (makeHostileFile (bundle.getChildFile ("Contents/Resources/moduleinfo.json"), shape));
    }

    for (const auto fxShape : allHostileFiles)
    {
        ScannerRig rig (juce::Array<juce::File> { vst3 });
        rig.scanner.fxCache.getParentDirectory().createDirectory();
        ASSERT_TRUE (makeHostileFile (rig.scanner.fxCache, fxShape));

        const auto peakBefore = peakMemoryMegabytes();
        EXPECT_TRUE (deepScanWithin (rig, 1000, installs.root)) << "fx cache: " << describe (fxShape);
        EXPECT_LT (peakMemoryMegabytes() - peakBefore, 100) << "fx cache: " << describe (fxShape);

        ASSERT_EQ (rig.scanner.getEntries().size(), 5) << "fx cache: " << describe (fxShape);
        for (const auto& e : rig.scanner.getEntries())
            EXPECT_EQ (e.tier, e.name == "Echo Box" ? CompatTier::NotSynth : CompatTier::Unknown)
                << e.name << ", fx cache: " << describe (fxShape);
    }
}

// The cache was read whole: a sparse file cost 1.5 GB, a FIFO blocked the
// window, one 50 MB line of separators cost 2.8 GB and 18 s. What is not a
// regular file or is beyond any real cache reads as no cache (the sparse
// file stands for every file over the cap); a long line below the cap costs
// its length.
TEST (ScanCache, HostileCacheFilesLoadAsNoCacheAtOnce)
{
    const juce::String goodLine = "0|Diva|/v/Diva.vst3|guide\r\n";
    const auto separators = [] (size_t megabytes) { return std::string (megabytes << 20, '|'); };
    const struct
    {
        const char* what;
        std::optional<HostileFile> shape;
        std::string text;
        int entries;
    } cases[] = {
        { "FIFO", HostileFile::fifo, {}, 0 },
        { "link to /dev/zero", HostileFile::linkToZero, {}, 0 },
        { "sparse 1.5 GB", HostileFile::sparseHuge, {}, 0 },
        { "folder", HostileFile::folder, {}, 0 },
        { "16 MB of separators", {}, goodLine.toStdString() + separators (16) + "\r\n", 2 },
        { "16 MB of line breaks", {}, std::string (16 << 20, '\n') + goodLine.toStdString(), 1 },
    };
    for (const auto& c : cases)
    {
        ScannerRig rig ({});
        rig.scanner.cacheFile.getParentDirectory().createDirectory();
        if (c.shape.has_value())
            ASSERT_TRUE (makeHostileFile (rig.scanner.cacheFile, *c.shape)) << c.what;
        else
            ASSERT_TRUE (rig.scanner.cacheFile.replaceWithData (c.text.data(), c.text.size())) << c.what;

        const auto peakBefore = peakMemoryMegabytes();
        bool loaded = false;
        double cpuMs = 0;
        EXPECT_TRUE (finishesWithin (
            10000,
            [&] {
                const auto start = cpuMilliseconds (CLOCK_THREAD_CPUTIME_ID);
                loaded = rig.scanner.loadCache();
                cpuMs = cpuMilliseconds (CLOCK_THREAD_CPUTIME_ID) - start;
            },
            rig.tree.root))
            << c.what;
        EXPECT_LT (cpuMs, 1000 * sanitizerSlowdown) << c.what;
        EXPECT_LT (peakMemoryMegabytes() - peakBefore, 200) << c.what;
        EXPECT_EQ (loaded, c.entries > 0) << c.what;
        EXPECT_EQ (rig.scanner.getEntries().size(), c.entries) << c.what;
    }
}

// The separator rewrite that keeps a name on one line turned a folder named
// "a|b" into a path that does not exist.
TEST (DeepScan, FoldersWithSeparatorsOrLineBreaksKeepTheirPathsThroughTheCache)
{
    ScanTestTree installs;
    const juce::StringArray folders { "a|b", "line\nbreak", "cr\rhere", "100%7C" };
    juce::Array<juce::File> scanFolders;
    for (const auto& name : folders)
    {
        scanFolders.add (installs.folder (name));
        installs.bundle (name + "/Synth " + juce::String (scanFolders.size()) + ".vst3");
    }
    ScannerRig rig (scanFolders);
    ASSERT_TRUE (deepScanNow (rig.scanner));
    ASSERT_EQ (rig.scanner.getEntries().size(), folders.size());

    ScannerRig reader ({});
    reader.scanner.cacheFile = rig.scanner.cacheFile;
    ASSERT_TRUE (reader.scanner.loadCache());
    ASSERT_EQ (reader.scanner.getEntries().size(), folders.size());
    for (int i = 0; i < folders.size(); ++i)
    {
        const auto* entry = reader.find ("Synth " + juce::String (i + 1));
        ASSERT_NE (entry, nullptr) << folders[i];
        EXPECT_EQ (entry->path, scanFolders[i].getChildFile ("Synth " + juce::String (i + 1) + ".vst3").getFullPathName());
        EXPECT_TRUE (juce::File (entry->path).isDirectory()) << entry->path;
    }
}

// One rule for names everywhere: trimmed and lower case decide what is the
// same synth and where it sorts, and of two the first folder's wins.
TEST (DeepScan, NamesThatDifferOnlyInCaseOrBlanksAreOneSynthSortedByTheirLetters)
{
    ScanTestTree installs;
    const auto first = installs.folder ("first");
    const auto second = installs.folder ("second");
    installs.bundle ("first/Pigments.vst3");
    installs.bundle ("first/ Zeta.vst3");
    installs.bundle ("first/beta.vst3");
    installs.bundle ("second/pigments .vst3");
    installs.bundle ("second/PIGMENTS.vst3");
    installs.bundle ("second/Alpha.vst3");

    ScannerRig rig ({ first, second });
    ASSERT_TRUE (deepScanNow (rig.scanner));
    EXPECT_EQ (rig.names(), juce::StringArray ({ "Alpha", "beta", "Pigments", " Zeta" }));
    ASSERT_NE (rig.find ("Pigments"), nullptr);
    EXPECT_EQ (rig.find ("Pigments")->path, first.getChildFile ("Pigments.vst3").getFullPathName());
}

namespace
{
// A folder whose name is the given bytes, as an archive unpacked without
// converting its names leaves it.
juce::File rawFolder (const juce::File& parent, const std::string& name)
{
    const auto path = std::string (parent.getFullPathName().toRawUTF8()) + "/" + name;
    EXPECT_EQ (::mkdir (path.c_str(), 0755), 0) << path;
    return juce::File (juce::String (juce::CharPointer_UTF8 (path.c_str())));
}

// Forty bundles named in the old Windows character set ("Voil\xe0 - ...":
// a lead byte, then a space) and a folder so named with a synth inside.
void addWindowsNames (const juce::File& folder)
{
    for (int i = 0; i < 40; ++i)
        rawFolder (folder, "Voil\xe0 - chorus sketch " + std::to_string (i) + ".vst3");
    rawFolder (rawFolder (folder, "Vendor \xe9t\xe9"), "Diva.vst3");
}
} // namespace

// One such bundle made the deep scan store ".../Voil", a path that does not
// exist, under a garbled name; forty aborted the program. A name no String
// holds as it lies on disk is passed over, and the cache keeps only paths
// that exist.
TEST (DeepScan, NamesThatAreNotUtf8AreSkippedAndTheCacheKeepsOnlyPathsOnDisk)
{
    ScanTestTree installs;
    const auto folder = installs.folder ("vst3");
    addWindowsNames (folder);
    installs.bundle ("vst3/Good Synth.vst3");

    ScannerRig rig (juce::Array<juce::File> { folder });
    ASSERT_TRUE (deepScanWithin (rig, 5000.0, {}));
    EXPECT_EQ (rig.names(), juce::StringArray ({ "Good Synth" }));

    ScannerRig reader ({});
    reader.scanner.cacheFile = rig.scanner.cacheFile;
    ASSERT_TRUE (reader.scanner.loadCache());
    EXPECT_EQ (reader.names(), juce::StringArray ({ "Good Synth" }));
    for (const auto& e : reader.scanner.getEntries())
        EXPECT_TRUE (juce::File (e.path).isDirectory()) << e.path;
}

TEST (QuickScan, NamesThatAreNotUtf8AreSkipped)
{
    ScanTestTree installs;
    const auto folder = installs.folder ("vst3");
    addWindowsNames (folder);
    const auto serum = installs.bundle ("vst3/Serum 2.vst3");

    ScannerRig rig (juce::Array<juce::File> { folder });
    ASSERT_TRUE (quickScanNow (rig.scanner));
    EXPECT_EQ (rig.names(), juce::StringArray ({ "Serum 2" }));
    ASSERT_NE (rig.find ("Serum 2"), nullptr);
    EXPECT_EQ (rig.find ("Serum 2")->path, serum.getFullPathName());
}
