// A scan cache file and a synth-list reply from anywhere: reading them never
// crashes, a cache written from what was read reads back the same, and no
// downloaded row can make every name match. (The deep scan's classification
// with such rows is the `classify` target.)
#include <string_view>

#include "FuzzSupport.h"
#include "hosting/scan/PluginScanner.h"
#include "hosting/scan/ScanCache.h"

namespace
{
bool sameEntries (const juce::Array<SynthEntry>& a, const juce::Array<SynthEntry>& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (a[i].tier != b[i].tier || a[i].name != b[i].name || a[i].path != b[i].path || a[i].guide != b[i].guide)
            return false;
    return true;
}

void readCache (const uint8_t* data, size_t size)
{
    const auto file = FuzzEnvironment::get().getRoot().getChildFile ("scan_results.cache");
    file.replaceWithData (data, size);
    const auto read = readScanCache (file);
    for (const auto& e : read)
        if (e.tier < CompatTier::Verified || e.tier > CompatTier::Unknown)
            fuzzFailure ("a cache line gave a tier outside the four");

    // What one write cleans stays as it is from then on.
    writeScanCache (file, read);
    const auto once = readScanCache (file);
    writeScanCache (file, once);
    if (once.size() != read.size() || ! sameEntries (once, readScanCache (file)))
        fuzzFailure ("the cache did not read back what was written");
}

void readRemoteList (const uint8_t* data, size_t size)
{
    // The reply's own bytes, as the download hands them to the parser.
    const auto rows = parseRemoteCompatList (std::string_view (reinterpret_cast<const char*> (data), size));

    static PluginScanner scanner;
    scanner.serviceBaseUrl = [] { return juce::String(); };
    scanner.mergeRemoteCompat (rows);
    if (scanner.getRemoteCompat().count ({}) != 0)
        fuzzFailure ("a row without a name was merged");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    readCache (data, size);
    readRemoteList (data, size);
    return 0;
}
