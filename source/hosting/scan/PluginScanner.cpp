#include "hosting/scan/PluginScanner.h"

#include <cstdlib>
#include <dirent.h>
#include <set>
#include <string_view>
#include <unordered_map>

#include "engine/OutsideText.h"
#include "hosting/scan/BuiltInCompatDatabase.h"
#include "hosting/scan/ScanCache.h"
#include "hosting/scan/ScanPaths.h"
#include "hosting/scan/SynthNames.h"
#include "platform/FolderEntries.h"
#include "platform/ServiceEndpoint.h"
#include "settings/AppSettings.h"
#include "settings/FailedWrites.h"

namespace
{
constexpr int maxScanDepth = 4;
// What a failed write of the scan's cache is called when it is said.
constexpr const char* scanListName = "The Deep Scan's list of synths";

bool isVst3 (const juce::String& fileName)
{
    return fileName.endsWithIgnoreCase (".vst3");
}

bool stopRequested (const std::function<bool()>& shouldStop)
{
    return shouldStop != nullptr && shouldStop();
}

// Calls `onChild (name, child, isFolder)` for each child of `folder`, hidden
// ones included; `isFolder()` follows links, and the entry's type from the
// listing spares a query per child, so a folder of many thousand bundles
// costs its listing. A child whose name is not UTF-8 (an archive unpacked
// without converting its names) is passed over: no String names it as it
// lies on disk, and the scan cache keeps only paths that exist.
template <typename OnChild>
void forEachChild (const juce::File& folder, OnChild&& onChild)
{
    // Joined by hand: a child named "~x" must not become a path in the home folder.
    const auto prefix = folder.getFullPathName().trimCharactersAtEnd ("/") + "/";
    forEachFolderEntry (folder, [&] (std::string_view bytes, unsigned char type) {
        if (! isWellFormedUtf8 (bytes))
            return;
        const auto name = textFromOutside (bytes);
        const auto child = juce::File::createFileWithoutCheckingPath (prefix + name);
        onChild (name, child, [&child, type] {
            return type == DT_DIR || ((type == DT_LNK || type == DT_UNKNOWN) && child.isDirectory());
        });
    });
}

// A folder's direct children by lower-case name. Linux file names are
// case-sensitive while the installers' names are not predictable, so the
// quick scan matches names without regard to case, from one listing per
// folder instead of a query per guessed spelling.
class FolderIndex
{
public:
    explicit FolderIndex (const juce::File& folder)
    {
        forEachChild (folder, [this] (const juce::String& name, const juce::File& child, auto isFolder) {
            children.emplace (name.toLowerCase(), child);
            if (! isVst3 (name) && isFolder())
                subfolders.push_back (child);
        });
        std::sort (subfolders.begin(), subfolders.end());
    }

    juce::File find (const juce::String& lowerName) const
    {
        const auto it = children.find (lowerName);
        return it != children.end() ? it->second : juce::File();
    }

    // Subfolders that are not bundles, each listed on first use.
    size_t numSubfolders() const { return subfolders.size(); }
    const juce::File& subfolder (size_t i) const { return subfolders[i]; }
    const FolderIndex& subfolderIndex (size_t i) const
    {
        if (subIndexes.size() != subfolders.size())
            subIndexes.resize (subfolders.size());
        if (subIndexes[i] == nullptr)
            subIndexes[i] = std::make_unique<FolderIndex> (subfolders[i]);
        return *subIndexes[i];
    }

private:
    std::map<juce::String, juce::File> children;
    std::vector<juce::File> subfolders;
    mutable std::vector<std::unique_ptr<FolderIndex>> subIndexes;
};

// The installed bundle of `lowerFile` ("diva.vst3") in a scan folder: directly
// in it, then in a subfolder named after the synth, then in any subfolder.
juce::File probe (const FolderIndex& folder, const juce::String& key, const juce::String& lowerFile)
{
    if (auto direct = folder.find (lowerFile); direct != juce::File())
        return direct;
    if (const auto own = folder.find (key); own.isDirectory())
        if (auto inOwn = FolderIndex (own).find (lowerFile); inOwn != juce::File())
            return inOwn;
    for (size_t i = 0; i < folder.numSubfolders(); ++i)
        if (auto inSub = folder.subfolderIndex (i).find (lowerFile); inSub != juce::File())
            return inSub;
    return {};
}

// The canonical path of a folder, links resolved; empty when it cannot be
// resolved (gone, or a loop of links).
std::string realFolderPath (const juce::File& folder)
{
    std::unique_ptr<char, decltype (&std::free)> resolved (::realpath (folder.getFullPathName().toRawUTF8(), nullptr),
                                                           &std::free);
    return resolved != nullptr ? std::string (resolved.get()) : std::string();
}

// A folder's children: every ".vst3" (a file or a bundle folder alike; a
// link to one installed elsewhere is taken as it is listed here) and, when
// `withFolders`, every other child that is a folder after following links.
void listFolder (const juce::File& folder, bool withFolders, std::vector<juce::File>& folders,
                 std::vector<juce::File>& bundles)
{
    forEachChild (folder, [&] (const juce::String& name, const juce::File& child, auto isFolder) {
        if (isVst3 (name))
            bundles.push_back (child);
        else if (withFolders && isFolder())
            folders.push_back (child);
    });
}

struct DeepScan
{
    const ScanInputs& in;
    const std::function<bool()>& shouldStop;
    FxCache fx;
    std::set<juce::String> visited;
    // Each real folder with the shallowest depth it was entered at. A link
    // back to a folder above (or to itself) would otherwise have the walk
    // list the same folders over and over, as many times as there are paths
    // of links down to the depth limit. A folder met again higher up than
    // before is entered again, so what lies at the limit is never lost.
    std::unordered_map<std::string, int> enteredAt;
    juce::Array<SynthEntry> found;

    bool enter (const juce::File& folder, int depth)
    {
        const auto real = realFolderPath (folder);
        if (real.empty())
            return false;
        const auto [it, isNew] = enteredAt.emplace (real, depth);
        if (! isNew && it->second <= depth)
            return false;
        it->second = depth;
        return true;
    }

    void scanFolder (const juce::File& folder, int depth)
    {
        if (depth > maxScanDepth || stopRequested (shouldStop) || ! enter (folder, depth))
            return;

        std::vector<juce::File> folders, bundles;
        listFolder (folder, depth < maxScanDepth, folders, bundles);
        // Listing order is the file system's; sorting makes the first of two
        // same-named synths the same on every machine.
        std::sort (folders.begin(), folders.end());
        std::sort (bundles.begin(), bundles.end());

        for (const auto& sub : folders)
            scanFolder (sub, depth + 1);
        // A folder may hold thousands of bundles: an owner going away does
        // not wait for all of them.
        for (const auto& bundle : bundles)
            if (! stopRequested (shouldStop))
                addBundle (bundle);
    }

    void addBundle (const juce::File& bundle)
    {
        const auto stem = bundle.getFileNameWithoutExtension();
        const auto key = synthNameKey (stem);
        // Our own plug-in is no synth to host inside itself.
        if (key == "noctavelle" || ! visited.insert (key).second)
            return;
        SynthEntry entry { stem, bundle.getFullPathName(), CompatTier::Unknown, {} };
        classifyPlugin (entry, in.remote, *in.builtIn, fx);
        found.add (std::move (entry));
    }
};
} // namespace

juce::String titleCaseKey (const juce::String& key)
{
    juce::String out;
    out.preallocateBytes (key.getNumBytesAsUTF8());
    bool wordStart = true;
    for (auto c : key)
    {
        out += (wordStart && juce::CharacterFunctions::isLetter (c)) ? juce::CharacterFunctions::toUpperCase (c) : c;
        wordStart = (c == ' ' || c == '-');
    }
    return out;
}

void sortAndRemoveDuplicates (juce::Array<SynthEntry>& entries)
{
    sortSynthsByName (entries);
    std::set<juce::String> seen;
    juce::Array<SynthEntry> kept;
    kept.ensureStorageAllocated (entries.size());
    for (auto& e : entries)
        if (seen.insert (synthNameKey (e.name)).second)
            kept.add (std::move (e));
    entries.swapWith (kept);
}

juce::Array<SynthEntry> runQuickScan (const ScanInputs& in, const std::function<bool()>& shouldStop)
{
    std::vector<std::unique_ptr<FolderIndex>> folders;
    for (const auto& folder : in.folders)
        if (folder.isDirectory())
            folders.push_back (std::make_unique<FolderIndex> (folder));

    std::set<juce::String> seen;
    for (const auto& stem : in.knownStems)
        seen.insert (stem);

    juce::Array<SynthEntry> added;
    for (const auto& [key, info] : *in.builtIn)
    {
        // Effects and MIDI tools are never offered as synths.
        if (info.tier == CompatTier::NotSynth || stopRequested (shouldStop))
            continue;
        const auto lowerFile = key + ".vst3";
        for (const auto& folder : folders)
        {
            const auto hit = probe (*folder, key, lowerFile);
            if (hit == juce::File())
                continue;
            // The name is the title-cased key whatever the file's spelling;
            // the path is the file as it lies on disk.
            if (seen.insert (synthNameKey (key)).second)
                added.add ({ titleCaseKey (key), hit.getFullPathName(), info.tier, info.guide });
            break;
        }
    }
    sortAndRemoveDuplicates (added);
    return added;
}

juce::Array<SynthEntry> runDeepScan (const ScanInputs& in, const std::function<bool()>& shouldStop)
{
    DeepScan scan { in, shouldStop, FxCache::load (in.fxCache), {}, {}, {} };
    for (const auto& folder : in.folders)
        if (folder.isDirectory())
            scan.scanFolder (folder, 0);
    if (stopRequested (shouldStop))
        return {};

    sortAndRemoveDuplicates (scan.found);
    if (in.cacheFile != juce::File())
    {
        juce::String why;
        if (writeScanCache (in.cacheFile, scan.found, &why))
            noteWriteWorked (scanListName);
        else
            noteFailedWrite (scanListName, in.cacheFile, why,
                             "The list stays for this run, and the next Deep Scan writes it again.");
    }
    return std::move (scan.found);
}

PluginScanner::PluginScanner()
    : scanFolders ([] { return getScanPaths (getAppSettings()); }),
      cacheFile (scanResultsCacheFile()),
      fxCache (fxCacheFile()),
      serviceBaseUrl ([] { return ServiceEndpoint::getBaseUrl(); }),
      builtInCompat (builtInCompatDatabase())
{
}

// A scan still running is told to stop and its answer dropped (`scans`
// goes); it keeps its own copy of what it reads and ends by itself.
PluginScanner::~PluginScanner() = default;

juce::Array<SynthEntry> PluginScanner::entriesWithTier (int tier) const
{
    juce::Array<SynthEntry> result;
    for (const auto& e : entries)
        if (e.tier == tier)
            result.add (e);
    return result;
}

ScanInputs PluginScanner::makeInputs (bool forQuickScan) const
{
    ScanInputs in;
    in.folders = scanFolders != nullptr ? scanFolders() : juce::Array<juce::File>();
    in.builtIn = &builtInCompat;
    in.fxCache = fxCache;
    if (forQuickScan)
    {
        for (const auto& e : entries)
            in.knownStems.add (synthStemKey (e.path));
    }
    else
    {
        in.remote = remoteCompat;
        in.cacheFile = cacheFile;
    }
    return in;
}

// A scan held by a silent share would otherwise be joined by one more held
// worker at each opening of the synth menu. The running scan read its
// folders and the listed names when it began, so it cannot answer for a
// folder added or a synth installed since: one more runs once it lands.
void PluginScanner::startQuickScan (std::function<void()> onFinished)
{
    if (isScanRunning())
    {
        quickScanAsked = true;
        if (onFinished != nullptr)
            whenAskedLanded.push_back (std::move (onFinished));
        return;
    }
    startScan (false, std::move (onFinished));
}

void PluginScanner::startDeepScan (std::function<void()> onFinished)
{
    startScan (true, std::move (onFinished));
}

void PluginScanner::startScan (bool deep, std::function<void()> onFinished)
{
    startCompatFetch();
    // This scan begins after every request made so far, so it answers them.
    quickScanAsked = false;
    for (auto& asked : std::exchange (whenAskedLanded, {}))
        whenLanded.push_back (std::move (asked));
    if (onFinished != nullptr)
        whenLanded.push_back (std::move (onFinished));
    // The work owns its inputs: the scanner may be gone before it ends.
    scans.read<juce::Array<SynthEntry>> (
        [in = makeInputs (! deep), deep] (const OutsideReads::Stop& stop)
        { return deep ? runDeepScan (in, stop) : runQuickScan (in, stop); },
        [this, deep] (juce::Array<SynthEntry> found) { scanLanded (deep, std::move (found)); });
}

void PluginScanner::scanLanded (bool deep, juce::Array<SynthEntry> found)
{
    if (deep)
        applyDeepScan (std::move (found));
    else
        applyQuickScan (std::move (found));
    // A callback may start the next scan, which collects callbacks anew.
    for (auto& done : std::exchange (whenLanded, {}))
        done();
    if (quickScanAsked && ! isScanRunning())
        startScan (false, {});
}

bool PluginScanner::isScanRunning() const
{
    return scans.isReading();
}

void PluginScanner::applyQuickScan (juce::Array<SynthEntry> found)
{
    // Another scan may have listed some of these since this one started.
    std::set<juce::String> stems;
    for (const auto& e : entries)
        stems.insert (synthStemKey (e.path));
    bool added = false;
    for (auto& e : found)
        if (stems.insert (synthStemKey (e.path)).second)
        {
            entries.add (std::move (e));
            added = true;
        }
    // The menu runs a quick scan each time it opens: a list it found nothing
    // new for is already in order.
    if (added)
        sortAndRemoveDuplicates (entries);
}

void PluginScanner::applyDeepScan (juce::Array<SynthEntry> found)
{
    entries = std::move (found);
    fullScanDone = true;
}

bool PluginScanner::loadCache()
{
    auto loaded = readScanCache (cacheFile);
    if (loaded.isEmpty())
        return false;
    sortAndRemoveDuplicates (loaded);
    entries = std::move (loaded);
    fullScanDone = true;
    return true;
}

void PluginScanner::startCompatFetch()
{
    if (std::exchange (fetchStarted, true))
        return;
    // The rows arrive on the message thread; the fetch is ours, so `this`
    // outlives every delivery it makes.
    fetch = std::make_unique<RemoteCompatFetch> (serviceBaseUrl != nullptr ? serviceBaseUrl() : juce::String(),
                                                 [this] (CompatMap rows) { mergeRemoteCompat (rows); });
}

void PluginScanner::mergeRemoteCompat (const CompatMap& rows)
{
    for (const auto& [name, info] : rows)
        if (const auto key = synthNameKey (name); key.isNotEmpty())
            remoteCompat[key] = info;
    if (onCompatUpdated != nullptr)
        onCompatUpdated();
}
