#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <juce_events/juce_events.h>

#include "hosting/scan/PluginClassifier.h"
#include "hosting/scan/RemoteCompatList.h"
#include "hosting/scan/SynthEntry.h"
#include "platform/OutsideReads.h"

// Title case of a database key: letters that start a word (after the start,
// a blank or "-") upper-cased, every other character unchanged.
// 'u-he ace' -> 'U-He Ace', '3x osc' -> '3x Osc'.
juce::String titleCaseKey (const juce::String& key);

// Everything a scan reads, copied when it starts so that a scan on a worker
// never shares a list with the message thread.
struct ScanInputs
{
    juce::Array<juce::File> folders;
    CompatMap remote;
    const CompatMap* builtIn = nullptr; // process-wide and read-only
    juce::StringArray knownStems;       // `synthStemKey`s already listed (quick scan)
    juce::File fxCache;
    juce::File cacheFile;               // the deep scan writes it; none: no write
};

// Probes for the file names of the known synths only: cheap enough to run
// each time the synth menu opens. Returns the entries it adds (sorted).
// `shouldStop` lets an owner going away end a worker scan early.
juce::Array<SynthEntry> runQuickScan (const ScanInputs& in, const std::function<bool()>& shouldStop = {});

// Walks every folder down to four levels, enters no .vst3 bundle, takes each
// stem once and classifies it; writes the cache file. Returns the whole list.
juce::Array<SynthEntry> runDeepScan (const ScanInputs& in, const std::function<bool()>& shouldStop = {});

// Sorts by `synthNameKey` and keeps the first entry of each key.
void sortAndRemoveDuplicates (juce::Array<SynthEntry>& entries);

// The list of installed synths, one per processor. All of its methods run on
// the message thread; the scans run on a worker, on copies, and their result
// is swapped in by a step posted back here.
//
// A scan folder on a share that stopped answering holds its scan in the
// kernel for as long as the share is silent, so nothing waits for a scan:
// the window stays live, a later scan supersedes it (its answer is dropped)
// and the scanner may go at any time, leaving the worker to end by itself.
class PluginScanner
{
public:
    PluginScanner();
    ~PluginScanner();

    // Called after downloaded rows have been merged; the browser sets it.
    std::function<void()> onCompatUpdated;

    const juce::Array<SynthEntry>& getEntries() const { return entries; }
    juce::Array<SynthEntry> entriesWithTier (int tier) const;
    // A deep scan ran or the cache was loaded: the synth menu offers a re-scan.
    bool hasFullScan() const { return fullScanDone; }

    // Start a scan on a worker. `onFinished` runs on the message thread once
    // the list is up to date, and not at all when the scanner goes first.
    // The latest scan wins: one still running is told to stop and its
    // answer dropped, and its `onFinished` runs when the latest one lands.
    // A quick scan asked for while a scan runs starts none beside it: one
    // more starts once that one lands, and `onFinished` runs when the
    // scan that began after the request lands.
    void startQuickScan (std::function<void()> onFinished = {});
    void startDeepScan (std::function<void()> onFinished = {});
    bool isScanRunning() const;

    // Reads the scan cache when the list is empty; true when it gave entries.
    bool loadCache();

    // Starts the download of the remote list, once per scanner.
    void startCompatFetch();
    // Takes downloaded rows in (rows with an empty name are dropped, because
    // the empty key would be a prefix of every name) and tells the browser.
    void mergeRemoteCompat (const CompatMap& rows);

    const CompatMap& getBuiltInCompat() const { return builtInCompat; }
    const CompatMap& getRemoteCompat() const { return remoteCompat; }

    // Where the scans look, what they cache and which service they ask. The
    // settings' folders, the program folder's files and the configured
    // service by default; tests and the benchmarks point them elsewhere.
    std::function<juce::Array<juce::File>()> scanFolders;
    juce::File cacheFile;
    juce::File fxCache;
    std::function<juce::String()> serviceBaseUrl;

private:
    ScanInputs makeInputs (bool forQuickScan) const;
    void applyQuickScan (juce::Array<SynthEntry> found);
    void applyDeepScan (juce::Array<SynthEntry> found);
    void startScan (bool deep, std::function<void()> onFinished);
    void scanLanded (bool deep, juce::Array<SynthEntry> found);

    juce::Array<SynthEntry> entries;
    bool fullScanDone = false;
    const CompatMap& builtInCompat;
    CompatMap remoteCompat;
    bool fetchStarted = false;

    std::unique_ptr<RemoteCompatFetch> fetch;
    OutsideReads scans { "Synth scan" };
    // What waits for the running scan: its own and superseded ones' callers.
    using Landed = std::function<void()>;
    std::vector<Landed> whenLanded;
    // Quick scans asked for while a scan ran, and their callers: the next
    // scan to start answers them.
    bool quickScanAsked = false;
    std::vector<Landed> whenAskedLanded;

    JUCE_DECLARE_NON_COPYABLE (PluginScanner)
};
