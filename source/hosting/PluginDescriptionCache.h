#pragma once

#include <cstdint>
#include <memory>

#include <juce_audio_processors/juce_audio_processors.h>

// What a scan of a .vst3 path found, kept as one small XML file per path so
// that the next load of an unchanged file skips the slow scan.

// "plugin_cache" in the program's application-data folder; an invalid File
// when there is no such folder (the cache then counts as absent).
juce::File pluginCacheFolder();

// The cache file of a path: the path's 64-bit string hash in decimal + ".xml".
juce::File pluginCacheFile (const juce::String& path);

// The size the cache compares: bytes of the file cut to a signed 32-bit
// integer; a folder (a bundle) and a missing path count as 0.
int32_t pluginCacheSizeOf (const juce::String& path);

// The cached description of a path, or null. An entry whose recorded size no
// longer matches the file is deleted.
std::unique_ptr<juce::PluginDescription> readPluginCache (const juce::String& path);

// Records the description found for a path; a failure is said once (see
// settings/FailedWrites.h).
void writePluginCache (const juce::String& path, const juce::PluginDescription& description);

// True when the cache holds an entry for `path` that describes the module
// `path` itself. Reads only: nothing is deleted.
bool pluginCacheKnowsModule (const juce::String& path);
