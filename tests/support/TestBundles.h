#pragma once

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include "gui/WaitFor.h"
#include "hosting/PluginHost.h"

// The project's test instruments and the program itself are built as VST3
// bundles, which hold their binary at <bundle>/Contents/x86_64-linux/<name>.so.
inline juce::File bundleOfBinary (const juce::String& binary)
{
    return juce::File (binary).getParentDirectory().getParentDirectory().getParentDirectory();
}

// Loads a plug-in into a host and waits for the load's report; a failed load
// fails the test with the host's message.
inline bool loadAndWait (PluginHost& host, const juce::String& bundlePath, int timeoutMs = 8000)
{
    auto reported = std::make_shared<std::optional<bool>>();
    host.loadPluginFromPath (bundlePath, [reported] (bool ok, const juce::String& message) {
        if (! ok)
            ADD_FAILURE() << message;
        *reported = ok;
    });
    return waitFor ([reported] { return reported->has_value(); }, timeoutMs) && **reported;
}
