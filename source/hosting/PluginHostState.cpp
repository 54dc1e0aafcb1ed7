// The hosted plug-in's part of the saved state: the "HostedPlugin" element
// and the deferred restore of the plug-in it names.
#include "hosting/PluginHost.h"

#include "hosting/PluginDescriptionCache.h"
#include "platform/Vst3Folders.h"

namespace
{
const juce::XmlElement* firstChildIgnoringCase (const juce::XmlElement& parent, juce::StringRef tag)
{
    for (auto* child : parent.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (tag))
            return child;
    return nullptr;
}

bool liesInside (const juce::File& module, const juce::File& folder)
{
    return folder != juce::File() && (module == folder || module.isAChildOf (folder));
}

// The framework's one-line writer crashes on an element that follows text in
// the same parent, so text beside elements is dropped from what is kept;
// elements holding text alone (a path, the plug-in's state) keep it.
void dropTextBesideElements (juce::XmlElement& element)
{
    bool holdsElements = false;
    for (const auto* child : element.getChildIterator())
        holdsElements = holdsElements || ! child->isTextElement();

    for (auto* child = element.getFirstChildElement(); child != nullptr;)
    {
        auto* next = child->getNextElement();
        if (child->isTextElement())
        {
            if (holdsElements)
                element.removeChildElement (child, true);
        }
        else
        {
            dropTextBesideElements (*child);
        }
        child = next;
    }
}

std::shared_ptr<const juce::XmlElement> writableCopyOf (const juce::XmlElement& element)
{
    auto copy = std::make_shared<juce::XmlElement> (element);
    dropTextBesideElements (*copy);
    return copy;
}

juce::File fileOf (const juce::String& path)
{
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}
} // namespace

// The restore posted to the message thread by readHostedPluginState.
struct PluginHost::HostedPluginRestore
{
    std::shared_ptr<const juce::PluginDescription> description;
    std::shared_ptr<const juce::XmlElement> element;
    bool moduleAllowed = false;
    std::uint64_t generation = 0;
};

std::unique_ptr<juce::XmlElement> PluginHost::writeHostedPluginState() const
{
    if (keptElement != nullptr)
        return std::make_unique<juce::XmlElement> (*keptElement);

    auto element = std::make_unique<juce::XmlElement> ("HostedPlugin");
    if (auto* instance = getPluginInstance())
    {
        element->addChildElement (description.createXml().release());

        juce::MemoryBlock state;
        instance->getStateInformation (state);
        if (! state.isEmpty())
            element->createNewChildElement ("PluginState")->addTextElement (state.toBase64Encoding());

        if (filePath.isNotEmpty())
            element->setAttribute ("filePath", filePath);
    }

    if (! recentPaths.isEmpty())
    {
        auto* recent = element->createNewChildElement ("RecentPaths");
        for (const auto& path : recentPaths)
            recent->createNewChildElement ("Path")->addTextElement (path);
    }
    return element;
}

void PluginHost::readHostedPluginState (const juce::XmlElement& element)
{
    if (element.getTagName() != "HostedPlugin")
        return;

    // A new saved state replaces whatever an earlier one left to keep.
    keptElement.reset();

    // Only the user's own loads vouch for a module's folder, not the list
    // that the saved state brings along.
    const auto trustedRecentPaths = recentPaths;

    if (const auto* recent = firstChildIgnoringCase (element, "RecentPaths"))
    {
        recentPaths.clear();
        for (auto* child : recent->getChildIterator())
        {
            const auto path = child->getAllSubText().trim();
            if (path.isNotEmpty())
                recentPaths.add (path);
        }
    }

    filePath = element.getStringAttribute ("filePath");

    const auto* pluginXml = firstChildIgnoringCase (element, "plugin");
    if (pluginXml == nullptr)
        return;

    // The framework reads only the tag it writes; a copy under that tag lets
    // the other spellings through.
    juce::XmlElement normalised (*pluginXml);
    normalised.setTagName ("PLUGIN");
    auto saved = std::make_shared<juce::PluginDescription>();
    if (! saved->loadFromXml (normalised))
        return;

    HostedPluginRestore restore { saved, writableCopyOf (element),
                                  isRestorableModule (saved->fileOrIdentifier, trustedRecentPaths), ++loadGeneration };
    keptElement = restore.element;

    juce::MessageManager::callAsync ([host = std::weak_ptr<PluginHost> (lifetime), restore] {
        if (auto h = host.lock())
            h->runRestore (restore);
    });
}

void PluginHost::runRestore (const HostedPluginRestore& restore)
{
    // A pick made since the state was read is newer.
    if (! isCurrentLoad (restore.generation))
        return;

    // The restored state names its own synth: what was hosted goes now. A
    // sketch from elsewhere that names a module outside the places this
    // user's plug-ins live in loads nothing and keeps the element for the
    // next save.
    if (pluginNode != nullptr)
    {
        beginGraphEdit();
        removePluginNode();
        description = {};
        endGraphEdit();
    }
    if (! restore.moduleAllowed && ! liesInScanPath (restore.description->fileOrIdentifier))
        return;

    instantiatePlugin (*restore.description,
                       [host = std::weak_ptr<PluginHost> (lifetime), element = restore.element] (bool ok, const juce::String&) {
                           auto h = host.lock();
                           if (h == nullptr || ! ok)
                               return;
                           if (h->keptElement == element)
                               h->keptElement.reset();

                           const auto* stateXml = firstChildIgnoringCase (*element, "PluginState");
                           juce::MemoryBlock state;
                           if (stateXml != nullptr && state.fromBase64Encoding (stateXml->getAllSubText()))
                               if (auto* instance = h->getPluginInstance())
                                   instance->setStateInformation (state.getData(), (int) state.getSize());
                       });
}

bool PluginHost::isRestorableModule (const juce::String& module, const juce::StringArray& trustedRecentPaths) const
{
    const auto moduleFile = fileOf (module);
    if (moduleFile == juce::File())
        return false;

    for (const auto& folder : getDefaultVst3Folders())
        if (liesInside (moduleFile, folder))
            return true;

    for (const auto& path : trustedRecentPaths)
        if (liesInside (moduleFile, fileOf (path)))
            return true;

    return pluginCacheKnowsModule (module);
}

// The user's scan folders come from the settings, which only the message
// thread may read: asked here, in the posted restore, rather than where a
// host hands over the state.
bool PluginHost::liesInScanPath (const juce::String& module) const
{
    const auto moduleFile = fileOf (module);
    if (moduleFile == juce::File() || ! scanPathsProvider)
        return false;
    for (const auto& path : scanPathsProvider())
        if (liesInside (moduleFile, fileOf (path)))
            return true;
    return false;
}
