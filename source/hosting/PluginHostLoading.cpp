// Loading a .vst3 file into the host: cache look-up, or the module read
// through and scanned on a worker, the module brought into memory on a
// worker, then instance creation and placement on the message thread.
#include "hosting/PluginHost.h"

#include <optional>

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

// What a first load hands from its pick to its scan's answer. It holds the
// host only weakly: a host destroyed meanwhile is never touched.
struct PluginHost::LoaderJob
{
    std::weak_ptr<PluginHost> host;
    juce::String path;
    std::uint64_t generation = 0;
    Completion done;
};

// What the scan found, written on the worker and read on the message thread
// once the worker has ended.
struct PluginHost::Scanned
{
    std::optional<juce::PluginDescription> description;
};

std::uint64_t PluginHost::supersedeLoads()
{
    modulePreloads.cancel();
    return ++loadGeneration;
}

void PluginHost::cancelLoad (std::uint64_t load)
{
    if (isCurrentLoad (load))
        supersedeLoads();
}

std::uint64_t PluginHost::loadPluginFromPath (const juce::String& path, Completion done)
{
    const auto generation = supersedeLoads();
    const std::weak_ptr<PluginHost> host (lifetime);
    // Until the new synth has taken its place, the hosted one and what the
    // saved state names stay as they are: a cancelled or failed pick leaves
    // them so. A saved element that could not be restored has had its
    // chance once the pick is hosted.
    Completion picked = [host, path, done = std::move (done)] (bool ok, const juce::String& message) {
        if (auto h = host.lock(); h != nullptr && ok)
        {
            h->keptElement.reset();
            h->filePath = path;
            h->addRecentPath (path);
        }
        if (done)
            done (ok, message);
    };

    // The saved state keeps the path as text: one that is not UTF-8 would be
    // restored as another path, one that is not on disk.
    if (const auto notUtf8 = firstNameNotUtf8 (path))
    {
        const auto message = "\"" + textFromOutside (juce::File (path).getFileName().toRawUTF8()) + "\" cannot be loaded: "
                             + whyNotLoadable (*notUtf8);
        juce::MessageManager::callAsync ([host, generation, picked = std::move (picked), message] {
            if (auto h = host.lock(); h != nullptr && h->isCurrentLoad (generation))
                picked (false, message);
        });
        return generation;
    }

    if (auto cached = readPluginCache (path))
    {
        juce::MessageManager::callAsync (
            [host, generation, d = std::shared_ptr<const juce::PluginDescription> (std::move (cached)),
             picked = std::move (picked)] {
                if (auto h = host.lock(); h != nullptr && h->isCurrentLoad (generation))
                    h->instantiate (*d, generation, picked);
            });
        return generation;
    }

    // The scan opens the module: it is read through first, on a worker, so
    // that the scan's open, which holds the dynamic linker's lock, finds it
    // in memory and never waits on the file's share.
    auto result = std::make_shared<Scanned>();
    modulePreloads.preload (
        path,
        [job = LoaderJob { host, path, generation, std::move (picked) }, result] (PreloadedModule module) {
            if (auto h = job.host.lock())
                h->scanned (job, *result, std::move (module));
        },
        [path, formats = formatManager, result] (const OutsideReads::Stop&) { scanPluginFile (path, *formats, *result); });
    return generation;
}

// On the preload's worker, with the module held in memory.
void PluginHost::scanPluginFile (const juce::String& path, juce::AudioPluginFormatManager& formats, Scanned& into)
{
    juce::OwnedArray<juce::PluginDescription> found;
    const auto numFormats = formats.getNumFormats();

    {
        // The scan loads the module through the format's module table.
        const Vst3FormatLock lock;

        try
        {
            for (int i = 0; i < numFormats && found.isEmpty(); ++i)
                formats.getFormat (i)->findAllTypesForFile (found, path);
        }
        catch (...)
        {
        }

        for (int i = 0; i < numFormats && found.isEmpty(); ++i)
        {
            try
            {
                juce::KnownPluginList list;
                list.scanAndAddFile (path, true, found, *formats.getFormat (i));
            }
            catch (...)
            {
            }
        }
    }

    if (found.isEmpty())
        return;
    into.description = *found.getFirst();
    writePluginCache (path, *into.description);
}

void PluginHost::scanned (const LoaderJob& job, const Scanned& result, PreloadedModule module)
{
    if (! isCurrentLoad (job.generation))
        return;
    const auto report = [&job] (bool ok, const juce::String& message) {
        if (job.done)
            job.done (ok, message);
    };
    if (module.refusal.isNotEmpty())
    {
        report (false, module.refusal);
        return;
    }
    if (! result.description.has_value())
    {
        report (false, noPluginsFoundMessage (job.path));
        return;
    }
    // The module stays loaded from the scan until the creation has reported.
    Completion holding = [done = job.done, hold = std::move (module.hold)] (bool ok, const juce::String& message) {
        if (done)
            done (ok, message);
    };
    instantiate (*result.description, job.generation, std::move (holding));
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
    instantiate (newDescription, supersedeLoads(), std::move (done));
}

// What is hosted keeps playing meanwhile: the new instance takes its place
// in one graph edit once it is created (placeInGraph).
void PluginHost::instantiate (const juce::PluginDescription& newDescription, std::uint64_t generation, Completion done)
{
    // The module is brought into memory on a worker, then the instance is
    // created on the message thread, as the format's own asynchronous
    // creation would, but under the format's lock; a host gone by then
    // creates nothing.
    modulePreloads.preload (
        newDescription.fileOrIdentifier,
        [host = std::weak_ptr<PluginHost> (lifetime), generation, formats = formatManager, newDescription,
         rate = sampleRate, size = blockSize, done = std::move (done)] (PreloadedModule module) {
            if (auto h = host.lock(); h == nullptr || ! h->isCurrentLoad (generation))
                return;
            if (module.refusal.isNotEmpty())
            {
                if (done)
                    done (false, module.refusal);
                return;
            }
            // The preload's hold lasts until the creation has reported: by
            // then the format holds the module itself.
            Completion holding = [done, hold = std::move (module.hold)] (bool ok, const juce::String& message) {
                if (done)
                    done (ok, message);
            };
            createWhenFormatIsFree (host, generation, formats, newDescription, rate, size, std::move (holding));
        });
}

// A loader thread holds the format's lock for a module's whole scan: the
// message thread does not wait for it, it comes back shortly.
void PluginHost::createWhenFormatIsFree (std::weak_ptr<PluginHost> host, std::uint64_t generation,
                                         std::shared_ptr<juce::AudioPluginFormatManager> formats,
                                         const juce::PluginDescription& description, double rate, int size,
                                         Completion done)
{
    if (auto h = host.lock(); h == nullptr || ! h->isCurrentLoad (generation))
        return;

    const Vst3FormatLock lock (Vst3FormatLock::tryLock);
    if (! lock.ownsLock())
    {
        juce::Timer::callAfterDelay (creationRetryMs, [host, generation, formats, description, rate, size, done] {
            createWhenFormatIsFree (host, generation, formats, description, rate, size, done);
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
    // The new node goes in before the hosted one comes out: a node the graph
    // refuses leaves the hosted synth as it was.
    const auto newNodeId = nodeIdCounter + 1;
    auto subBlocks = std::make_unique<SubBlockInstrument> (std::move (instance));
    auto* rawNode = subBlocks.get();
    auto added = graph.addNode (std::move (subBlocks), Graph::NodeID (newNodeId));
    if (added == nullptr)
    {
        endGraphEdit();
        return false;
    }
    nodeIdCounter = newNodeId;
    if (pluginNode != nullptr)
        removePluginNode(); // the synth the new one replaces
    pluginNodeId = newNodeId;
    pluginNode = std::move (added);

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
