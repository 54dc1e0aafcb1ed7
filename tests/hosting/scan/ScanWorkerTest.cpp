#include <gtest/gtest.h>

#include "hosting/scan/PluginScanner.h"
#include "hosting/scan/ScanCache.h"
#include "hosting/scan/ScanTestTree.h"
#include "support/SanitizerSlowdown.h"
#include "support/StalledShare.h"
#include "support/WorkersEnded.h"

namespace
{
// Enough folders that a worker scan is still running when the test acts.
juce::File makeWideTree (const ScanTestTree& tree, int folders)
{
    const auto top = tree.folder ("wide");
    for (int i = 0; i < folders; ++i)
        tree.folder ("wide/f" + juce::String (i) + "/g");
    tree.bundle ("wide/f0/g/Diva.vst3");
    tree.bundle ("wide/Serum 2.vst3");
    return top;
}

// One folder of links to a bundle whose description is large (below the
// reading cap): each costs a read of it, so the walk is still going when
// the test acts, from a tree that takes no time to make.
juce::File makeSlowFolder (const ScanTestTree& tree)
{
    const auto top = tree.folder ("slow");
    const auto real = tree.bundle ("elsewhere/Real.vst3", "{}");
    real.getChildFile ("Contents/Resources/moduleinfo.json").replaceWithText (juce::String::repeatedString ("a", 3 << 20));
    for (int i = 0; i < 100; ++i)
        real.createSymbolicLink (top.getChildFile ("B" + juce::String (i) + ".vst3"), true);
    return top;
}

void pointAt (PluginScanner& scanner, const juce::File& folder, const juce::File& cache)
{
    scanner.scanFolders = [folder] { return juce::Array<juce::File> { folder }; };
    scanner.cacheFile = cache;
    scanner.serviceBaseUrl = [] { return juce::String(); };
}
} // namespace

TEST (ScanWorker, ResultsArriveOnlyThroughTheMessageThread)
{
    ScanTestTree tree;
    PluginScanner scanner;
    pointAt (scanner, makeWideTree (tree, 20), tree.root.getChildFile ("scan_results.cache"));

    int finished = 0;
    scanner.startDeepScan ([&] { ++finished; });
    // A quick scan asked for meanwhile (the synth menu opened) starts none
    // beside the deep one: it runs once the deep one lands.
    scanner.startQuickScan ([&] { ++finished; });
    // Downloaded rows merged while the worker classifies: it kept its copy.
    scanner.mergeRemoteCompat ({ { "diva", { CompatTier::Unknown, "late" } } });
    EXPECT_EQ (finished, 0);

    ASSERT_TRUE (pumpUntil ([&] { return finished == 2; }));
    EXPECT_FALSE (scanner.isScanRunning());
    EXPECT_TRUE (scanner.hasFullScan());
    ASSERT_EQ (scanner.getEntries().size(), 2);
    EXPECT_EQ (scanner.getEntries()[0].name, "Diva");
    EXPECT_EQ (scanner.getEntries()[0].tier, CompatTier::Verified);
    EXPECT_EQ (scanner.getEntries()[1].name, "Serum 2");
}

// The scan folders changed while a scan is held by a share that stopped
// answering: the new scan does not queue behind it, lands, and is not
// replaced when the old one ends.
TEST (ScanWorker, ALaterScanLandsWhileAnEarlierOneIsHeldAndTheEarlierAnswerIsDropped)
{
    StalledShare share ((int) (8000 * sanitizerSlowdown));
    if (! share.isMounted())
        GTEST_SKIP() << share.whyNot();
    ScanTestTree tree;
    tree.bundle ("held/Held Synth.vst3");
    const auto held = share.putFolder ("stalled-list vst3", tree.root.getChildFile ("held"));
    const auto cache = tree.root.getChildFile ("scan_results.cache");
    PluginScanner scanner;
    pointAt (scanner, held, cache);

    int finished = 0;
    scanner.startDeepScan ([&] { ++finished; });
    ASSERT_TRUE (share.waitUntilHeld (1, 5000));
    pointAt (scanner, makeWideTree (tree, 2), cache);
    scanner.startDeepScan ([&] { ++finished; });
    ASSERT_TRUE (pumpUntil ([&] { return finished == 2; }, (int) (4000 * sanitizerSlowdown))) << "the new scan waited";
    const juce::StringArray latest { "Diva", "Serum 2" };
    const auto names = [&scanner]
    {
        juce::StringArray result;
        for (const auto& e : scanner.getEntries())
            result.add (e.name);
        return result;
    };
    EXPECT_EQ (names(), latest);

    share.answerNow();
    ASSERT_TRUE (waitForWorkersToEnd ({ "Synth scan" })) << "the held scan never ended";
    EXPECT_EQ (finished, 2);
    EXPECT_EQ (names(), latest);
    EXPECT_EQ (readScanCache (cache).size(), 2);
    EXPECT_FALSE (share.hadToAnswerForIt());
}

TEST (ScanWorker, AScannerDeletedMidScanIsHarmless)
{
    ScanTestTree tree;
    const auto top = makeSlowFolder (tree);
    const auto cache = tree.root.getChildFile ("scan_results.cache");

    bool finished = false;
    auto scanner = std::make_unique<PluginScanner>();
    pointAt (*scanner, top, cache);
    scanner->startDeepScan ([&finished] { finished = true; });
    scanner->startQuickScan ([&finished] { finished = true; });
    juce::Thread::sleep (20);
    const auto started = juce::Time::getMillisecondCounter();
    scanner.reset();
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 1000.0 * sanitizerSlowdown) << "the walk stops at its next bundle";

    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
    EXPECT_FALSE (finished);
    EXPECT_FALSE (cache.exists()) << "a walk cut short writes no cache";
}

TEST (ScanWorker, AScanEndingAsItsOwnerGoesLandsNowhere)
{
    ScanTestTree tree;
    const auto top = makeWideTree (tree, 5);
    const auto cache = tree.root.getChildFile ("scan_results.cache");
    bool finished = false;
    auto scanner = std::make_unique<PluginScanner>();
    pointAt (*scanner, top, cache);
    scanner->startDeepScan ([&finished] { finished = true; });

    // Without the message loop the result, written just before it is
    // posted, stays queued.
    const auto end = juce::Time::getMillisecondCounter() + 5000;
    while (! cache.existsAsFile() && juce::Time::getMillisecondCounter() < end)
        juce::Thread::sleep (5);
    ASSERT_TRUE (cache.existsAsFile());
    scanner.reset();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    EXPECT_FALSE (finished);
}
