#include "hosting/PluginDescriptionCache.h"

#include "engine/OutsideText.h"
#include "engine/SafeMarkup.h"
#include "platform/FileReplacement.h"
#include "platform/UserFolders.h"
#include "settings/FailedWrites.h"

namespace
{
juce::File fileOfPath (const juce::String& path)
{
    // A relative path names no file here; the framework would assert on it.
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}

// One plug-in's description is a few hundred bytes.
constexpr size_t maxCacheFileBytes = 1024 * 1024;

std::unique_ptr<juce::XmlElement> parseCacheFile (const juce::File& file)
{
    if (file == juce::File() || ! file.existsAsFile())
        return nullptr;
    return SafeMarkup::parseXmlFile (file, maxCacheFileBytes);
}

// The format finds the module's class by the name the description holds, so
// an entry whose values held a stray byte, read as U+FFFD, names no class and
// would fail to load every time: such an entry is dropped, and the module
// described again. The writer escapes every character beyond ASCII, so only
// an entry damaged or written elsewhere holds one.
bool valuesHeldStrayBytes (const juce::XmlElement& root)
{
    for (int i = 0; i < root.getNumAttributes(); ++i)
        if (root.getAttributeValue (i).containsChar ((juce::juce_wchar) 0xfffd))
            return true;
    return false;
}

std::unique_ptr<juce::XmlElement> parseUsableCacheFile (const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (file == juce::File() || ! file.existsAsFile() || ! SafeMarkup::loadSmallFile (file, maxCacheFileBytes, bytes))
        return nullptr;
    const auto* text = static_cast<const char*> (bytes.getData());
    auto root = SafeMarkup::parseXml (text, bytes.getSize(), maxCacheFileBytes);
    if (root != nullptr && ! isWellFormedUtf8 (text, bytes.getSize()) && valuesHeldStrayBytes (*root))
    {
        file.deleteFile();
        return nullptr;
    }
    return root;
}
} // namespace

juce::File pluginCacheFolder()
{
    const auto appData = getAppDataFolder();
    if (appData == juce::File())
        return {};
    return appData.getChildFile ("plugin_cache");
}

juce::File pluginCacheFile (const juce::String& path)
{
    const auto folder = pluginCacheFolder();
    if (folder == juce::File())
        return {};
    return folder.getChildFile (juce::String (path.hashCode64()) + ".xml");
}

int32_t pluginCacheSizeOf (const juce::String& path)
{
    const auto file = fileOfPath (path);
    if (file == juce::File() || file.isDirectory())
        return 0;
    return (int32_t) (uint32_t) (uint64_t) file.getSize();
}

std::unique_ptr<juce::PluginDescription> readPluginCache (const juce::String& path)
{
    const auto file = pluginCacheFile (path);
    auto root = parseUsableCacheFile (file);
    if (root == nullptr)
        return nullptr;

    const auto cachedSize = root->hasAttribute ("_cachedFileSize")
                                ? root->getStringAttribute ("_cachedFileSize").getIntValue()
                                : -1;
    if (cachedSize != pluginCacheSizeOf (path))
    {
        file.deleteFile();
        return nullptr;
    }

    auto description = std::make_unique<juce::PluginDescription>();
    if (! description->loadFromXml (*root))
        return nullptr;
    return description;
}

void writePluginCache (const juce::String& path, const juce::PluginDescription& description)
{
    const auto file = pluginCacheFile (path);
    if (file == juce::File())
        return;
    file.getParentDirectory().createDirectory();

    auto xml = description.createXml();
    if (xml == nullptr)
        return;
    xml->setAttribute ("_cachedFileSize", juce::String (pluginCacheSizeOf (path)));
    xml->setAttribute ("_cachedFilePath", path);
    // One name for every path's file: a folder that cannot be written is
    // said once, not once a synth.
    constexpr const char* cacheName = "What a scan found in a synth";
    juce::String why;
    if (replaceFileContents (file, xml->toString(), &why))
        noteWriteWorked (cacheName);
    else
        noteFailedWrite (cacheName, file, why, "The synth is scanned again the next time it is loaded.");
}

bool pluginCacheKnowsModule (const juce::String& path)
{
    const auto root = parseCacheFile (pluginCacheFile (path));
    juce::PluginDescription description;
    return root != nullptr && description.loadFromXml (*root) && description.fileOrIdentifier == path;
}
