#include "hosting/scan/PluginClassifier.h"

#include "engine/OutsideText.h"
#include "hosting/scan/SynthNames.h"
#include "hosting/scan/TextLines.h"
#include "platform/RegularFile.h"
#include "platform/UserFolders.h"

namespace
{
const char* const effectPluginGuide = "Effect plugin";

// A module description lists a bundle's classes in a few kilobytes; a
// bundle holding thousands of classes stays far below this.
constexpr size_t maxModuleInfoBytes = 4 * 1024 * 1024;

// Exact key first, then the first key in ascending order that is a prefix of
// the name or that the name is a prefix of. Every prefix of the name sorts
// before every key that begins with the name, and a shorter prefix before a
// longer one, so the walk over the whole map reduces to looking up the
// name's prefixes, shortest first, and then the first key not below the name.
const SynthCompatInfo* lookUp (const CompatMap& map, const juce::String& key)
{
    if (map.empty())
        return nullptr;
    if (const auto exact = map.find (key); exact != map.end())
        return &exact->second;

    auto end = key.getCharPointer();
    for (auto start = end;; ++end)
    {
        if (const auto prefix = map.find (juce::String (start, end)); prefix != map.end())
            return &prefix->second;
        if (end.isEmpty())
            break;
    }
    if (const auto longer = map.lower_bound (key); longer != map.end() && longer->first.startsWith (key))
        return &longer->second;
    return nullptr;
}

bool containsQuotedWord (const juce::String& text, std::initializer_list<const char*> words)
{
    for (const auto* word : words)
        if (text.contains ("\"" + juce::String (word) + "\""))
            return true;
    return false;
}

// Contents/Resources/moduleinfo.json, else moduleinfo.json beside it. A
// file that is there but not a regular file, or too large, reads as none.
juce::String readModuleInfo (const juce::File& pluginPath)
{
    juce::MemoryBlock bytes;
    auto result = readRegularFile (pluginPath.getChildFile ("Contents/Resources/moduleinfo.json"), maxModuleInfoBytes, bytes);
    if (result == RegularFileRead::missing || result == RegularFileRead::notRegular)
        result = readRegularFile (pluginPath.getChildFile ("moduleinfo.json"), maxModuleInfoBytes, bytes);
    if (result != RegularFileRead::read)
        return {};
    return documentFromOutside (bytes.getData(), bytes.getSize());
}
} // namespace

FxCache::FxCache (const juce::StringArray& lines)
{
    for (const auto& line : lines)
        addLine (line.toRawUTF8());
}

// Only "fx" and "instrument" decide, and a line whose value is either holds
// no other "|": it names just the path before its first "|". So the first
// deciding line of each path is all a lookup needs.
void FxCache::addLine (std::string_view line)
{
    const auto bar = line.find ('|');
    if (bar == std::string_view::npos)
        return;
    const auto value = utf8String (line.substr (bar + 1)).trim();
    if (value == "fx" || value == "instrument")
        decided.emplace (utf8String (line.substr (0, bar)), value == "fx");
}

FxCache FxCache::load (const juce::File& file)
{
    FxCache fx;
    forEachLine (readRegularTextFile (file, maxFileBytes), [&fx] (std::string_view line) { fx.addLine (line); });
    return fx;
}

bool FxCache::marksAsEffect (const juce::String& lowerPath) const
{
    const auto it = decided.find (lowerPath);
    return it != decided.end() && it->second;
}

juce::File fxCacheFile()
{
    return getAppDataFolder().getChildFile ("fx_cache.txt");
}

bool moduleInfoMarksEffect (const juce::File& pluginPath)
{
    // Whatever the bundle holds under that name: a link to a device, a FIFO
    // or a huge file reads as no description.
    const auto text = readModuleInfo (pluginPath).toLowerCase();
    const bool effect = containsQuotedWord (text, { "fx", "effect", "analyzer", "delay", "reverb", "eq", "dynamics",
                                                    "distortion", "modulation", "pitch shift", "restoration",
                                                    "mastering", "filter", "spatial" });
    // An instrument word anywhere vetoes: a synth with a built-in delay lists both.
    return effect
           && ! containsQuotedWord (text, { "instrument", "synth", "sampler", "drum", "piano", "generator" });
}

void classifyPlugin (SynthEntry& entry, const CompatMap& remote, const CompatMap& builtIn, const FxCache& fx)
{
    const auto key = synthNameKey (entry.name);
    const auto* info = lookUp (remote, key);
    if (info == nullptr)
        info = lookUp (builtIn, key);
    if (info != nullptr)
    {
        entry.tier = info->tier;
        entry.guide = info->guide;
        return;
    }

    const bool effect = moduleInfoMarksEffect (juce::File (entry.path))
                        || fx.marksAsEffect (entry.path.toLowerCase());
    entry.tier = effect ? CompatTier::NotSynth : CompatTier::Unknown;
    entry.guide = effect ? effectPluginGuide : "";
}
