#pragma once

#include <functional>

#include <juce_events/juce_events.h>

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
