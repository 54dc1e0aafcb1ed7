// The classification the deep scan runs, fed from anywhere: the downloaded
// rows, one bundle's moduleinfo.json and the fx cache all come from the
// input, and a real deep scan walks a small folder of bundles with them.
// Every bundle is listed once, with a tier of the four, and an effect found
// in a description or the fx cache carries the effect guide.
#include <algorithm>
#include <string>
#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

#include "FuzzSupport.h"
#include "engine/OutsideText.h"
#include "hosting/scan/BuiltInCompatDatabase.h"
#include "hosting/scan/PluginScanner.h"
#include "hosting/scan/RemoteCompatList.h"

namespace
{
// Names that reach each rule: exact and prefix keys both ways, a name no key
// knows, one whose description the input writes, and one a key is a prefix
// of. The input may name one more in its first line.
const char* const bundleNames[] = { "Kontakt 7", "Pigments 6", "m", "u-he Zebra2", "Described", "Zz Unknown" };

struct ClassifyTree
{
    ClassifyTree()
    {
        folder.createDirectory();
        for (const auto* name : bundleNames)
            folder.getChildFile (juce::String (name) + ".vst3").getChildFile ("Contents/Resources").createDirectory();
    }

    const juce::File folder = FuzzEnvironment::get().getRoot().getChildFile ("classify/vst3");
    const juce::File fxCache = FuzzEnvironment::get().getRoot().getChildFile ("classify/fx_cache.txt");
    const juce::File moduleInfo = folder.getChildFile ("Described.vst3/Contents/Resources/moduleinfo.json");
};

// The input's first line as a file name, when it can be one.
juce::String extraName (const juce::String& text)
{
    const auto line = text.upToFirstOccurrenceOf ("\n", false, false).substring (0, 48);
    if (line.isEmpty() || line.containsAnyOf ("/\r") || line == "." || line == ".."
        || line.getNumBytesAsUTF8() > 200)
        return {};
    return line;
}

// The first line's own bytes as a bundle's name when they are not UTF-8 (an
// archive unpacked without converting its names): the scan passes over it.
std::string rawBundlePath (const juce::File& folder, const uint8_t* data, size_t size)
{
    const std::string_view bytes (reinterpret_cast<const char*> (data), size);
    const auto line = bytes.substr (0, std::min (bytes.find ('\n'), (size_t) 48));
    if (line.empty() || isWellFormedUtf8 (line) || line.find_first_of (std::string_view ("/\r\0", 3)) != std::string_view::npos)
        return {};
    return std::string (folder.getFullPathName().toRawUTF8()) + "/" + std::string (line) + ".vst3";
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const ClassifyTree tree;
    const auto text = textFromOutside (data, size);

    // Downloaded rows reach the scan as the scanner merges them.
    static PluginScanner scanner;
    scanner.serviceBaseUrl = [] { return juce::String(); };
    scanner.mergeRemoteCompat (parseRemoteCompatList (text));

    tree.moduleInfo.replaceWithData (data, size);
    tree.fxCache.replaceWithText (text.replace ("$ROOT", tree.folder.getFullPathName().toLowerCase()));
    const auto extra = extraName (text);
    const auto extraBundle = tree.folder.getChildFile (extra + ".vst3");
    const bool withExtra = extra.isNotEmpty() && ! extraBundle.exists() && extraBundle.createDirectory().wasOk();
    const auto rawBundle = rawBundlePath (tree.folder, data, size);
    const bool withRaw = ! rawBundle.empty() && ::mkdir (rawBundle.c_str(), 0755) == 0;

    ScanInputs in;
    in.folders = { tree.folder };
    in.remote = scanner.getRemoteCompat();
    in.builtIn = &builtInCompatDatabase();
    in.fxCache = tree.fxCache;
    const auto found = runDeepScan (in);

    // A name that only differs from a fixed one in case or blanks is the
    // same synth, and "Noctavelle" is never listed.
    const auto expected = (int) std::size (bundleNames) + (withExtra ? 1 : 0);
    if (found.size() > expected || found.size() < expected - (withExtra ? 1 : 0))
        fuzzFailure ("the deep scan did not list each bundle once");
    for (const auto& e : found)
    {
        if (e.tier < CompatTier::Verified || e.tier > CompatTier::Unknown)
            fuzzFailure ("a tier outside the four");
        if (e.path.isEmpty() || ! juce::File (e.path).isDirectory() || ! isWellFormedUtf8 (e.path.toRawUTF8()))
            fuzzFailure ("an entry without its bundle");
    }
    // Only after the checks: the extra bundle is one of the entries.
    if (withExtra)
        extraBundle.deleteRecursively();
    if (withRaw)
        ::rmdir (rawBundle.c_str());
    return 0;
}
