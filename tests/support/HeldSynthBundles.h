#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "hosting/PluginDescriptionCache.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "support/StalledShare.h"
#include "support/TestBundles.h"

// The test instrument's bundle where a synth's load is held: on a share that
// goes silent right after the module was read through, so that the load then
// waits in the dynamic linker (its lock held) for as long as the share is
// silent, as the program's own preload leaves it.
namespace heldsynth
{
inline juce::File testSynthBundle()
{
    return bundleOfBinary (NOCTEST_SYNTH_BINARY);
}

// The description a scan of `bundle` gives, recorded in the description
// cache of the user folders the test runs with: a restore of it is allowed
// and no scan is needed. `bundle` is a copy of `scanned` (the test
// instrument, unless said otherwise), or `scanned` itself. Empty when
// `scanned` cannot be scanned.
inline juce::PluginDescription cachedDescription (const juce::File& bundle, const juce::File& scanned = testSynthBundle())
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, scanned.getFullPathName());
    if (found.isEmpty())
        return {};
    auto description = *found.getFirst();
    description.fileOrIdentifier = bundle.getFullPathName();
    writePluginCache (bundle.getFullPathName(), description);
    return description;
}

// Where a load waits once the share went silent: in a page fault of the
// mapped module, or in the open of its file.
enum class HeldIn { pageFault, open };

// A copy of the test instrument on the share, in a folder of its own whose
// reads (and, held in `open`, opens) go silent once its module was read
// through.
inline juce::File onTheShare (StalledShare& share, const juce::String& folder, HeldIn heldIn = HeldIn::pageFault)
{
    const juce::String kind = heldIn == HeldIn::open ? "read-once-open-" : "read-once-";
    return share.putFolder (kind + folder + "/" + testSynthBundle().getFileName(), testSynthBundle());
}

// A copy of the test instrument in a folder of the test root, under a path
// no earlier load opened.
inline juce::File inTheTestRoot (const juce::String& folder)
{
    const auto copy = NoctavelleTestEnvironment::getRoot().getChildFile (folder).getChildFile (testSynthBundle().getFileName());
    copy.getParentDirectory().createDirectory();
    return testSynthBundle().copyDirectoryTo (copy) ? copy : juce::File();
}

// The saved state of a processor hosting `description`, as a sketch or a
// host's project carries it.
inline juce::MemoryBlock stateHosting (const juce::PluginDescription& description)
{
    NoctavelleAudioProcessor writer;
    juce::MemoryBlock state;
    writer.getStateInformation (state);
    auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    if (xml == nullptr)
        return {};
    auto* hosted = xml->getChildByName ("HostedPlugin");
    if (hosted == nullptr)
        hosted = xml->createNewChildElement ("HostedPlugin");
    hosted->deleteAllChildElements();
    hosted->addChildElement (description.createXml().release());
    hosted->setAttribute ("filePath", description.fileOrIdentifier);
    juce::MemoryBlock written;
    juce::AudioProcessor::copyXmlToBinary (*xml, written);
    return written;
}

// What a saved state says of its hosted synth: the module it names, and
// whether an instance of it was hosted when it was saved (its own state is
// in it then).
struct SavedSynth
{
    juce::String module;
    bool hosted = false;
};

inline SavedSynth savedSynthIn (const void* data, int size)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary (data, size);
    const auto* hosted = xml != nullptr ? xml->getChildByName ("HostedPlugin") : nullptr;
    const auto* plugin = hosted != nullptr ? hosted->getChildByName ("PLUGIN") : nullptr;
    if (plugin == nullptr)
        return {};
    return { plugin->getStringAttribute ("file"), hosted->getChildByName ("PluginState") != nullptr };
}
} // namespace heldsynth
