#include <benchmark/benchmark.h>

#include "gui/hosting/HostedPluginEditor.h"
#include "hosting/scan/PluginScanner.h"
#include "hosting/scan/ScanCache.h"

namespace
{
// 500 synths over the four tiers, a few with guides, as a large collection's
// deep scan leaves them in the cache file.
juce::File writeLargeCache()
{
    juce::Array<SynthEntry> entries;
    const char* guides[] = { "", "MPE ready out of the box", "Enable MPE in settings, Set bend range to 48", "Effect plugin" };
    for (int i = 0; i < 500; ++i)
        entries.add ({ "Synth " + juce::String (i), "/usr/lib/vst3/Synth " + juce::String (i) + ".vst3", i % 4, guides[i % 4] });
    auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("browser-bench", ".cache");
    writeScanCache (file, entries);
    return file;
}
} // namespace

// From nothing to the first frame: the page and a fresh scanner are made,
// the page is shown (it reads the cache and fills its four panels) and
// painted whole at the size of a default editor's sound page.
static void BM_SynthBrowserFirstFrame500Cached (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    const auto cache = writeLargeCache();
    juce::Image image (juce::Image::ARGB, 1188, 640, true);
    for (auto _ : state)
    {
        PluginScanner scanner;
        scanner.cacheFile = cache;
        scanner.serviceBaseUrl = [] { return juce::String(); };
        HostedPluginEditor page;
        page.setScanner (&scanner);
        page.setBounds (0, 0, 1188, 640);
        page.setVisible (true);
        juce::Graphics g (image);
        page.paintEntireComponent (g, false);
        if (page.getPanel (0).list.entries.size() != 126)
            state.SkipWithError ("the cache was not read");
    }
    cache.deleteFile();
    state.SetLabel ("budget 50 ms");
}
BENCHMARK (BM_SynthBrowserFirstFrame500Cached)->Unit (benchmark::kMillisecond);
