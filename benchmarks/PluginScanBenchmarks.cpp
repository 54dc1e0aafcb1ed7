#include <filesystem>
#include <fstream>

#include <benchmark/benchmark.h>

#include "hosting/scan/BuiltInCompatDatabase.h"
#include "hosting/scan/PluginClassifier.h"
#include "hosting/scan/PluginScanner.h"

namespace
{
namespace fs = std::filesystem;

// Some bundle names are known synths, some merely begin like one, the rest
// are unknown and fall through to their module description.
juce::String bundleName (int i)
{
    static const char* const known[] = { "Diva", "Serum 2", "Pigments 6", "Kontakt 7", "Vital" };
    switch (i % 4)
    {
        case 0: return juce::String (known[(i / 4) % 5]) + " " + juce::String (i);
        case 1: return "Unknown Synth " + juce::String (i);
        case 2: return "Odd Effect " + juce::String (i);
        default: return "Zz Plug " + juce::String (i);
    }
}

// 10 x 10 x 100 folders (10,110 with the levels above), and 500 bundles in
// every 20th leaf, a quarter of them with a module description.
struct FakeInstallTree
{
    FakeInstallTree()
    {
        fs::create_directories (root);
        int leaf = 0, bundles = 0;
        for (int a = 0; a < 10; ++a)
            for (int b = 0; b < 10; ++b)
                for (int c = 0; c < 100; ++c, ++leaf)
                {
                    const auto folder = root / std::to_string (a) / std::to_string (b) / std::to_string (c);
                    fs::create_directories (folder);
                    if (leaf % 20 != 0 || bundles >= 500)
                        continue;
                    const auto bundle = folder / (bundleName (bundles).toStdString() + ".vst3");
                    fs::create_directories (bundle / "Contents" / "Resources");
                    if (bundles % 4 == 2)
                        std::ofstream (bundle / "Contents" / "Resources" / "moduleinfo.json")
                            << R"({"Name":"x","Classes":[{"Sub Categories":["Fx","Delay"]}]})";
                    ++bundles;
                }
    }
    ~FakeInstallTree() { fs::remove_all (root); }

    const fs::path root = fs::temp_directory_path() / ("noctavelle-scan-bench-" + std::to_string (::getpid()));
};

const FakeInstallTree& installTree()
{
    static const FakeInstallTree tree;
    return tree;
}
} // namespace

namespace
{
// A deep scan of one folder, its cache written beside it.
ScanInputs scanOf (const fs::path& root)
{
    const juce::File folder (juce::String (root.string()));
    ScanInputs in;
    in.folders = { folder };
    in.builtIn = &builtInCompatDatabase();
    in.cacheFile = folder.getSiblingFile (folder.getFileName() + ".cache");
    return in;
}
} // namespace

// A deep scan of the whole tree: walk, classify, sort and write the cache.
static void BM_DeepScanTenThousandFolders (benchmark::State& state)
{
    const auto in = scanOf (installTree().root);
    size_t found = 0;
    for (auto _ : state)
        found = (size_t) runDeepScan (in).size();
    state.counters["entries"] = (double) found;
    in.cacheFile.deleteFile();
}
BENCHMARK (BM_DeepScanTenThousandFolders)->Unit (benchmark::kMillisecond);

// Classifying 500 scanned names against a downloaded list of 200 rows and
// the built-in table; the unknown ones look for a description that is missing.
static void BM_Classify500Names (benchmark::State& state)
{
    CompatMap remote;
    for (int i = 0; i < 200; ++i)
        remote[("remote synth " + juce::String (i)).toLowerCase()] = { i % 4, "notes" };
    std::vector<SynthEntry> names;
    for (int i = 0; i < 500; ++i)
        names.push_back ({ bundleName (i), "/nonexistent/plugins/" + bundleName (i) + ".vst3", CompatTier::Unknown, {} });
    const FxCache fx;
    for (auto _ : state)
        for (auto entry : names)
        {
            classifyPlugin (entry, remote, builtInCompatDatabase(), fx);
            benchmark::DoNotOptimize (entry.tier);
        }
}
BENCHMARK (BM_Classify500Names)->Unit (benchmark::kMillisecond);

namespace
{
// A scan folder of its own for one benchmark, removed afterwards.
struct BenchFolder
{
    explicit BenchFolder (const std::string& name)
        : root (fs::temp_directory_path() / ("noctavelle-" + name + "-" + std::to_string (::getpid())))
    {
        fs::remove_all (root);
        fs::create_directories (root);
    }
    ~BenchFolder() { fs::remove_all (root); }

    const fs::path root;
};

} // namespace

// A scan folder holding 20 links to itself next to two bundles: every real
// folder is walked once however many ways lead to it.
static void BM_DeepScanTwentySelfLinks (benchmark::State& state)
{
    const BenchFolder bench ("self-links");
    fs::create_directories (bench.root / "Diva.vst3");
    fs::create_directories (bench.root / "Vendor" / "Odd Synth.vst3");
    for (int i = 0; i < 20; ++i)
        fs::create_directory_symlink (bench.root, bench.root / ("loop" + std::to_string (i)));
    const auto in = scanOf (bench.root);
    size_t found = 0;
    for (auto _ : state)
        found = (size_t) runDeepScan (in).size();
    state.counters["entries"] = (double) found;
    in.cacheFile.deleteFile();
}
BENCHMARK (BM_DeepScanTwentySelfLinks)->Unit (benchmark::kMillisecond);

// One folder holding N empty bundles: walk, classify, sort, write the cache.
// The cost should grow with N and no faster.
static void BM_DeepScanFlatFolder (benchmark::State& state)
{
    const BenchFolder bench ("flat-" + std::to_string (state.range (0)));
    for (int64_t i = 0; i < state.range (0); ++i)
        fs::create_directory (bench.root / ("Plug " + std::to_string (i) + ".vst3"));
    const auto in = scanOf (bench.root);
    size_t found = 0;
    for (auto _ : state)
        found = (size_t) runDeepScan (in).size();
    state.counters["entries"] = (double) found;
    in.cacheFile.deleteFile();
}
BENCHMARK (BM_DeepScanFlatFolder)->Arg (25000)->Arg (50000)->Arg (100000)->Unit (benchmark::kMillisecond)->Iterations (1);
