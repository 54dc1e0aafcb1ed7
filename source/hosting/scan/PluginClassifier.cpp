#include "hosting/scan/PluginClassifier.h"

#include "platform/UserFolders.h"

namespace
{
const char* const effectPluginGuide = "Effect plugin";

// Exact key first, then the first key in ascending order that is a prefix of
// the name or that the name is a prefix of.
const SynthCompatInfo* lookUp (const CompatMap& map, const juce::String& key)
{
    if (const auto exact = map.find (key); exact != map.end())
        return &exact->second;
    for (const auto& [candidate, info] : map)
        if (key.startsWith (candidate) || candidate.startsWith (key))
            return &info;
    return nullptr;
}

bool containsQuotedWord (const juce::String& text, std::initializer_list<const char*> words)
{
    for (const auto* word : words)
        if (text.contains ("\"" + juce::String (word) + "\""))
            return true;
    return false;
}

juce::File moduleInfoFile (const juce::File& pluginPath)
{
    const auto inResources = pluginPath.getChildFile ("Contents/Resources/moduleinfo.json");
    return inResources.existsAsFile() ? inResources : pluginPath.getChildFile ("moduleinfo.json");
}
} // namespace

FxCache::FxCache (juce::StringArray l) : lines (std::move (l)) {}

FxCache FxCache::load (const juce::File& file)
{
    if (! file.existsAsFile())
        return {};
    juce::StringArray lines;
    lines.addLines (file.loadFileAsString());
    return FxCache (std::move (lines));
}

bool FxCache::marksAsEffect (const juce::String& lowerPath) const
{
    const auto prefix = lowerPath + "|";
    for (const auto& line : lines)
    {
        if (! line.startsWith (prefix))
            continue;
        const auto value = line.fromFirstOccurrenceOf ("|", false, false).trim();
        if (value == "fx")
            return true;
        if (value == "instrument")
            return false;
    }
    return false;
}

juce::File fxCacheFile()
{
    return getAppDataFolder().getChildFile ("fx_cache.txt");
}

bool moduleInfoMarksEffect (const juce::File& pluginPath)
{
    const auto file = moduleInfoFile (pluginPath);
    if (! file.existsAsFile())
        return false;
    const auto text = file.loadFileAsString().toLowerCase();
    const bool effect = containsQuotedWord (text, { "fx", "effect", "analyzer", "delay", "reverb", "eq", "dynamics",
                                                    "distortion", "modulation", "pitch shift", "restoration",
                                                    "mastering", "filter", "spatial" });
    // An instrument word anywhere vetoes: a synth with a built-in delay lists both.
    return effect
           && ! containsQuotedWord (text, { "instrument", "synth", "sampler", "drum", "piano", "generator" });
}

void classifyPlugin (SynthEntry& entry, const CompatMap& remote, const CompatMap& builtIn, const FxCache& fx)
{
    const auto key = entry.name.toLowerCase().trim();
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
