// Loading a .vst3 file into the host: cache look-up or worker-thread scan,
// the module brought into memory on a worker, then instance creation and
// placement on the message thread.
#include "hosting/PluginHost.h"

#include <thread>

#include "engine/OutsideText.h"
#include "hosting/ModulePreloads.h"
#include "hosting/PluginDescriptionCache.h"
#include "hosting/SubBlockInstrument.h"
#include "hosting/Vst3FormatLock.h"
#include "platform/NamesNotUtf8.h"

namespace
{
using Graph = juce::AudioProcessorGraph;

// Names the one thing a person can rename: the bundle, or the folder on its
// way that is not UTF-8 (the home folder itself, as often as not).
juce::String whyNotLoadable (const NameNotUtf8& name)
{
    if (name.isLastName)
        return "its name is not UTF-8 text. Rename the bundle and choose it again.";
    return "the folder \"" + name.shown + "\" in its path is not UTF-8 text. Rename that folder and choose the bundle again.";
}
} // namespace

// What a loader thread owns. It holds the host only weakly and shares the
// format manager, so a host destroyed during the scan is never touched.
struct PluginHost::LoaderJob
{
    std::weak_ptr<PluginHost> host;
    juce::String path;
    std::shared_ptr<juce::AudioPluginFormatManager> formats;
    Completion done;
};

void PluginHost::loadPluginFromPath (const juce::String& path, Completion done)
{
    // The user picked a synth: a saved element that could not be restored
    // has had its chance.
    keptElement.reset();

    // The saved state keeps the path as text: one that is not UTF-8 would be
    // restored as another path, one that is not on disk.
    if (const auto notUtf8 = firstNameNotUtf8 (path))
    {
        const auto message = "\"" + textFromOutside (juce::File (path).getFileName().toRawUTF8()) + "\" cannot be loaded: "
                             + whyNotLoadable (*notUtf8);
        juce::MessageManager::callAsync ([host = std::weak_ptr<PluginHost> (lifetime), done = std::move (done), message] {
            if (host.lock() != nullptr && done)
                done (false, message);
        });
        return;
    }

    if (auto cached = readPluginCache (path))
    {
        postInstantiation (lifetime, *cached, path, std::move (done));
        return;
    }

    std::thread ([job = LoaderJob { lifetime, path, formatManager, std::move (done) }] { scanPluginFile (job); })
        .detach();
}

void PluginHost::scanPluginFile (const LoaderJob& job)
{
    juce::OwnedArray<juce::PluginDescription> found;
    const auto numFormats = job.formats->getNumFormats();

    {
        // The scan loads the module through the format's module table.
        const Vst3FormatLock lock;

        try
        {
            for (int i = 0; i < numFormats && found.isEmpty(); ++i)
                job.formats->getFormat (i)->findAllTypesForFile (found, job.path);
        }
        catch (...)
        {
        }

        for (int i = 0; i < numFormats && found.isEmpty(); ++i)
        {
            try
            {
                juce::KnownPluginList list;
                list.scanAndAddFile (job.path, true, found, *job.formats->getFormat (i));
            }
            catch (...)
            {
            }
        }
    }

    if (found.isEmpty())
    {
        juce::MessageManager::callAsync ([host = job.host, done = job.done, message = noPluginsFoundMessage (job.path)] {
            if (host.lock() != nullptr && done)
                done (false, message);
        });
        return;
    }

    const auto description = *found.getFirst();
    writePluginCache (job.path, description);
    postInstantiation (job.host, description, job.path, job.done);
}

void PluginHost::postInstantiation (std::weak_ptr<PluginHost> host, const juce::PluginDescription& description,
                                    const juce::String& path, Completion done)
{
    juce::MessageManager::callAsync (
        [host = std::move (host), d = std::make_shared<const juce::PluginDescription> (description), path,
         done = std::move (done)] {
            if (auto h = host.lock())
            {
                h->filePath = path;
                h->addRecentPath (path);
                h->instantiatePlugin (*d, done);
            }
        });
}

juce::String PluginHost::noPluginsFoundMessage (const juce::String& path)
{
    const juce::String bullet = juce::String::charToString ((juce::juce_wchar) 0x2022);
    return "No plugins found in the selected file.\n\nFile: " + path + "\n\nPossible causes:\n"
         + bullet + " The file may be corrupted or incomplete\n"
         + bullet + " It may be an AU/AAX plugin (Noctavelle only supports VST3)\n"
         + bullet + " On macOS, try re-downloading the VST3 version\n\nIf the plugin works in your DAW, try:\n"
           "  Settings > Add scan path > browse to the folder containing the .vst3";
}

void PluginHost::addRecentPath (const juce::String& path)
{
    recentPaths.removeString (path, false);
    recentPaths.insert (0, path);
    while (recentPaths.size() > 10)
        recentPaths.remove (recentPaths.size() - 1);
}

void PluginHost::instantiatePlugin (const juce::PluginDescription& newDescription, Completion done)
{
    // Whatever is hosted goes now; filePath already names the new plug-in.
    beginGraphEdit();
    if (pluginNode != nullptr)
    {
        removePluginNode();
        description = {};
    }
    endGraphEdit();

    // The module is brought into memory on a worker, then the instance is
    // created on the message thread, as the format's own asynchronous
    // creation would, but under the format's lock; a host gone by then
    // creates nothing.
    modulePreloads.preload (
        newDescription.fileOrIdentifier,
        [host = std::weak_ptr<PluginHost> (lifetime), formats = formatManager, newDescription, rate = sampleRate,
         size = blockSize, done = std::move (done)] (PreloadedModule module) {
            if (module.refusal.isNotEmpty())
            {
                if (host.lock() != nullptr && done)
                    done (false, module.refusal);
                return;
            }
            // The preload's hold lasts until the creation has reported: by
            // then the format holds the module itself.
            Completion holding = [done, hold = std::move (module.hold)] (bool ok, const juce::String& message) {
                if (done)
                    done (ok, message);
            };
            createWhenFormatIsFree (host, formats, newDescription, rate, size, std::move (holding));
        });
}

// A loader thread holds the format's lock for a module's whole scan: the
// message thread does not wait for it, it comes back shortly.
void PluginHost::createWhenFormatIsFree (std::weak_ptr<PluginHost> host,
                                         std::shared_ptr<juce::AudioPluginFormatManager> formats,
                                         const juce::PluginDescription& description, double rate, int size,
                                         Completion done)
{
    if (host.lock() == nullptr)
        return;

    const Vst3FormatLock lock (Vst3FormatLock::tryLock);
    if (! lock.ownsLock())
    {
        juce::Timer::callAfterDelay (creationRetryMs, [host, formats, description, rate, size, done] {
            createWhenFormatIsFree (host, formats, description, rate, size, done);
        });
        return;
    }

    juce::String error;
    auto instance = formats->createPluginInstance (description, rate, size, error);
    // Placed while the lock is held: a placement that fails releases the
    // instance under it.
    if (auto h = host.lock())
        h->onPluginInstantiated (std::move (instance), error, description, done);
}

void PluginHost::onPluginInstantiated (std::unique_ptr<juce::AudioPluginInstance> instance, const juce::String& error,
                                       const juce::PluginDescription& newDescription, Completion done)
{
    const auto report = [&done] (bool ok, const juce::String& message) {
        if (done)
            done (ok, message);
    };

    if (instance == nullptr)
    {
        report (false, error);
        return;
    }

    for (int i = instance->getBusCount (false) - 1; i >= 1; --i)
        instance->getBus (false, i)->enable (false);
    if (auto* out = instance->getBus (false, 0))
    {
        out->enable (true);
        if (out->getCurrentLayout() != juce::AudioChannelSet::stereo())
            out->setCurrentLayout (juce::AudioChannelSet::stereo());
    }
    if (auto* in = instance->getBus (true, 0))
        in->enable (true);

    if (! placeInGraph (std::move (instance), newDescription))
    {
        report (false, "Failed to add plugin node to graph");
        return;
    }

    const bool pitchWheelMode = outputMode != nullptr && outputMode->load() == 1;
    if (! pitchWheelMode)
        applyDefaultSynthState (newDescription.name, newDescription.manufacturerName);
    queueMpeConfiguration (pitchWheelMode ? 0 : 15);
    report (true, {});
}

bool PluginHost::placeInGraph (std::unique_ptr<juce::AudioPluginInstance> instance,
                               const juce::PluginDescription& newDescription)
{
    auto* rawInstance = instance.get();
    // A node the graph refuses takes the instance with it. A creation holds
    // the lock already (it is recursive), so the message thread never waits.
    const Vst3FormatLock lock;
    beginGraphEdit();
    if (pluginNode != nullptr)
        removePluginNode(); // another load completed in between

    pluginNodeId = ++nodeIdCounter;
    auto subBlocks = std::make_unique<SubBlockInstrument> (std::move (instance));
    auto* rawNode = subBlocks.get();
    pluginNode = graph.addNode (std::move (subBlocks), Graph::NodeID (pluginNodeId));
    if (pluginNode == nullptr)
    {
        endGraphEdit();
        return false;
    }

    description = newDescription;
    const Graph::NodeID midiIn (midiInputNodeId), audioOut (audioOutputNodeId), node (pluginNodeId);
    graph.addConnection ({ { midiIn, Graph::midiChannelIndex }, { node, Graph::midiChannelIndex } });
    graph.addConnection ({ { node, 0 }, { audioOut, 0 } });
    graph.addConnection ({ { node, 1 }, { audioOut, 1 } });
    hostedInstance.store (rawInstance);
    hostedNode.store (rawNode);
    placements.fetch_add (1);
    endGraphEdit();
    return true;
}

void PluginHost::applyDefaultSynthState (const juce::String& pluginName, const juce::String& maker)
{
    auto* instance = getPluginInstance();
    if (instance == nullptr)
        return;
    if (const auto* state = knownSynthStates.find (pluginName, maker))
    {
        const juce::MemoryBlock copy (*state);
        instance->setStateInformation (copy.getData(), (int) copy.getSize());
    }
}
