#pragma once

#include <string_view>

#include "hosting/scan/SynthEntry.h"

// The local list "fx_cache.txt" of plug-in paths known to be effects or
// instruments ("<lower-case path>|fx" or "|instrument"), read once per scan
// rather than once per plug-in.
class FxCache
{
public:
    // No writer of the file ships with the program; a list of many
    // thousand paths stays far below this.
    static constexpr size_t maxFileBytes = 16 * 1024 * 1024;

    FxCache() = default;
    explicit FxCache (const juce::StringArray& lines);

    // Empty when the file is missing, unreadable, not a regular file or
    // larger than `maxFileBytes`, which is the usual case.
    static FxCache load (const juce::File& file);

    // True when the first line that names `lowerPath` with a value "fx" comes
    // before any that names it "instrument".
    bool marksAsEffect (const juce::String& lowerPath) const;

private:
    void addLine (std::string_view line);

    std::map<juce::String, bool> decided; // path -> its first "fx" (true) or "instrument"
};

// "fx_cache.txt" in the program's folder.
juce::File fxCacheFile();

// Gives `entry` (name and path set) its tier and guide. The sources are
// asked in order: the downloaded list, the built-in database (each by exact
// name, then by the first key in order that is a prefix of the name or has
// the name as prefix), the bundle's moduleinfo.json, the fx cache; otherwise
// the entry is Unknown. Reads only its arguments, so any thread may call it
// with maps it owns or that nobody changes meanwhile.
void classifyPlugin (SynthEntry& entry, const CompatMap& remote, const CompatMap& builtIn, const FxCache& fx);

// The bundle's own description marks it as an effect: a quoted effect
// category occurs in its moduleinfo.json and no quoted instrument category.
bool moduleInfoMarksEffect (const juce::File& pluginPath);
