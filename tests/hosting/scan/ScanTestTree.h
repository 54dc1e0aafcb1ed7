#pragma once

#include <functional>

#include <juce_events/juce_events.h>

#include "hosting/scan/PluginScanner.h"

// A throw-away folder holding fake VST3 installs: bundle folders (or plain
// files) with hand-written module descriptions. Nothing in it is a real
// module, so no test here ever loads one.
class ScanTestTree
{
public:
    ScanTestTree() { root.createDirectory(); }
    ~ScanTestTree() { root.deleteRecursively(); }

    juce::File folder (const juce::String& relative) const
    {
        auto f = root.getChildFile (relative);
        f.createDirectory();
        return f;
    }

    // A bundle folder at `relative`, with Contents/Resources/moduleinfo.json
    // holding `moduleInfo` when it is given.
    juce::File bundle (const juce::String& relative, const juce::String& moduleInfo = {}) const
    {
        auto b = root.getChildFile (relative);
        b.getChildFile ("Contents/x86_64-linux").createDirectory();
        if (moduleInfo.isNotEmpty())
        {
            const auto info = b.getChildFile ("Contents/Resources/moduleinfo.json");
            info.create();
            info.replaceWithText (moduleInfo);
        }
        return b;
    }

    // A single-file plug-in (the older layout).
    juce::File file (const juce::String& relative, const juce::String& text = "x") const
    {
        auto f = root.getChildFile (relative);
        f.create();
        f.replaceWithText (text);
        return f;
    }

    const juce::File root = juce::File::createTempFile ("scan-tree");
};

// Runs the message loop until `done` holds or `timeoutMs` passes.
inline bool pumpUntil (const std::function<bool()>& done, int timeoutMs = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    return true;
}

// A scan on the scanner's worker, waited for on the message loop; false
// when it did not land in time.
inline bool scanAndWait (PluginScanner& scanner, bool deep, int timeoutMs = 20000)
{
    bool landed = false;
    if (deep)
        scanner.startDeepScan ([&landed] { landed = true; });
    else
        scanner.startQuickScan ([&landed] { landed = true; });
    return pumpUntil ([&landed] { return landed; }, timeoutMs);
}

inline bool quickScanNow (PluginScanner& scanner) { return scanAndWait (scanner, false); }
inline bool deepScanNow (PluginScanner& scanner) { return scanAndWait (scanner, true); }

// A scanner that walks only the given folders, caches into the tree and
// asks no web service.
struct ScannerRig
{
    explicit ScannerRig (juce::Array<juce::File> folders)
    {
        scanner.scanFolders = [folders] { return folders; };
        scanner.cacheFile = tree.root.getChildFile ("app/scan_results.cache");
        scanner.fxCache = tree.root.getChildFile ("app/fx_cache.txt");
        scanner.serviceBaseUrl = [] { return juce::String(); };
    }

    juce::StringArray names() const
    {
        juce::StringArray result;
        for (const auto& e : scanner.getEntries())
            result.add (e.name);
        return result;
    }

    const SynthEntry* find (const juce::String& name) const
    {
        for (const auto& e : scanner.getEntries())
            if (e.name == name)
                return &e;
        return nullptr;
    }

    ScanTestTree tree;
    PluginScanner scanner;
};
