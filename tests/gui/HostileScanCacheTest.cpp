#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "gui/WaitFor.h"
#include "gui/hosting/HostedPluginEditor.h"
#include "hosting/scan/PluginScanner.h"
#include "support/HostileFiles.h"
#include "support/TestEnvironment.h"

// The browser reads the scan cache on the message thread the first time it
// is shown: a cache that is a FIFO froze the window for good, one linked to
// /dev/zero took the program down. Each is no cache: the page shows the
// built-in synth and starts a quick scan, at once.
TEST (HostedPluginEditor, AHostileCacheIsNoCacheAndNeverFreezesTheFirstShowing)
{
    const auto folder = NoctavelleTestEnvironment::getRoot().getChildFile ("hostile-cache");
    for (const auto shape : { HostileFile::fifo, HostileFile::linkToZero, HostileFile::sparseHuge })
    {
        folder.deleteRecursively();
        folder.createDirectory();
        const auto cache = folder.getChildFile ("scan_results.cache");
        ASSERT_TRUE (makeHostileFile (cache, shape)) << describe (shape);

        PluginScanner scanner;
        scanner.cacheFile = cache;
        scanner.scanFolders = [] { return juce::Array<juce::File>(); };
        scanner.serviceBaseUrl = [] { return juce::String(); };
        HostedPluginEditor page;
        page.setScanner (&scanner);
        page.setBounds (0, 0, 900, 700);

        // Should the showing block on the FIFO, a writer comes after five
        // seconds so that the test fails instead of hanging.
        std::atomic<bool> shown { false };
        std::thread watchdog ([&] {
            for (int waited = 0; ! shown && waited < 5000; waited += 10)
                std::this_thread::sleep_for (std::chrono::milliseconds (10));
            while (! shown)
            {
                releaseFifos (folder);
                std::this_thread::sleep_for (std::chrono::milliseconds (10));
            }
        });
        const auto peakBefore = peakMemoryMegabytes();
        const auto started = juce::Time::getMillisecondCounter();
        page.setVisible (true);
        const auto took = juce::Time::getMillisecondCounter() - started;
        shown = true;
        watchdog.join();

        EXPECT_LT (took, 5000u) << describe (shape);
        EXPECT_LT (peakMemoryMegabytes() - peakBefore, 100) << describe (shape);
        EXPECT_FALSE (scanner.hasFullScan()) << describe (shape);
        EXPECT_EQ (page.getPanel (0).list.entries.size(), 1) << describe (shape);
        EXPECT_TRUE (page.isQuickScanRunning()) << describe (shape);
        ASSERT_TRUE (waitFor ([&page] { return ! page.isQuickScanRunning(); })) << describe (shape);
    }
    folder.deleteRecursively();
}
