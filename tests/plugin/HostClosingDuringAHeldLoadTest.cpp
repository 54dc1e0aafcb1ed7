#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/NativeViews.h"
#include "gui/WaitFor.h"
#include "support/HeldSynthBundles.h"
#include "support/SanitizerSlowdown.h"
#include "support/StalledShare.h"
#include "support/TestEnvironment.h"
#include "support/ThreadsNamed.h"

// The built plug-in in a host, while the synth it hosts next is being loaded
// from a share that went silent right after its module was read through: the
// load waits in the dynamic linker, holding its lock. A host closing the
// plug-in's window, or removing the plug-in, goes on at once.

namespace
{
using Clock = std::chrono::steady_clock;

double msSince (Clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
}

// The plug-in's own copy of the program finds its user folders from the
// environment: while this lives they lie under the test root, with the
// description cache and the settings the test's own copy uses.
class UserFoldersUnderTheTestRoot
{
public:
    UserFoldersUnderTheTestRoot()
    {
        const auto root = NoctavelleTestEnvironment::getRoot();
        set ("HOME", root.getFullPathName());
        set ("XDG_CONFIG_HOME", root.getChildFile ("config").getFullPathName());
        set ("XDG_CACHE_HOME", root.getChildFile ("cache").getFullPathName());
        set ("XDG_DATA_HOME", root.getChildFile ("share").getFullPathName());
    }

    ~UserFoldersUnderTheTestRoot()
    {
        for (auto& [name, value] : before)
            if (value.has_value())
                ::setenv (name.c_str(), value->c_str(), 1);
            else
                ::unsetenv (name.c_str());
    }

private:
    void set (const char* name, const juce::String& value)
    {
        const char* old = std::getenv (name);
        before.emplace_back (name, old != nullptr ? std::optional<std::string> (old) : std::nullopt);
        ::setenv (name, value.toRawUTF8(), 1);
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> before;
};

// The built VST3 as a host runs it: its module through the framework's
// format, one instance, and its editor in a window of the host's. A host
// adds it again from the description it keeps, without a scan.
struct PluginInAHost
{
    explicit PluginInAHost (std::optional<juce::PluginDescription> known = {})
    {
        if (! known.has_value())
        {
            juce::OwnedArray<juce::PluginDescription> found;
            format.findAllTypesForFile (found, bundleOfBinary (NOCTAVELLE_VST3_BINARY).getFullPathName());
            if (found.isEmpty())
                return;
            known = *found.getFirst();
        }
        description = *known;
        juce::String error;
        instance = format.createInstanceFromDescription (description, 48000.0, 256, error);
        if (instance != nullptr)
            instance->prepareToPlay (48000.0, 256);
    }

    ~PluginInAHost()
    {
        closeWindow();
        remove();
    }

    // The plug-in's own state, in the framework's wrapping of a VST3's
    // state, as a host's project keeps it.
    void setState (const juce::MemoryBlock& state)
    {
        juce::XmlElement wrapped ("VST3PluginState");
        wrapped.createNewChildElement ("IComponent")->addTextElement (state.toBase64Encoding());
        juce::MemoryBlock data;
        juce::AudioProcessor::copyXmlToBinary (wrapped, data);
        instance->setStateInformation (data.getData(), (int) data.getSize());
    }

    heldsynth::SavedSynth savedSynth()
    {
        juce::MemoryBlock data, state;
        instance->getStateInformation (data);
        const auto wrapped = juce::AudioProcessor::getXmlFromBinary (data.getData(), (int) data.getSize());
        const auto* component = wrapped != nullptr ? wrapped->getChildByName ("IComponent") : nullptr;
        if (component == nullptr || ! state.fromBase64Encoding (component->getAllSubText()))
            return {};
        return heldsynth::savedSynthIn (state.getData(), (int) state.getSize());
    }

    bool hosts (const juce::File& bundle)
    {
        const auto saved = savedSynth();
        return saved.hosted && saved.module == bundle.getFullPathName();
    }

    // The plug-in's view is shown once its own window lies inside the one
    // the host embeds it in.
    bool openWindow()
    {
        window.reset (instance->createEditorIfNeeded());
        if (window == nullptr)
            return false;
        window->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        window->setVisible (true);
        return waitFor ([this] { return childWindowsOf (embeddedViewOf (window.get())) > 0; });
    }

    void closeWindow() { window.reset(); }
    void remove()
    {
        if (instance != nullptr)
            instance->releaseResources();
        instance.reset();
    }

    juce::VST3PluginFormat format;
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::unique_ptr<juce::AudioProcessorEditor> window;
};
} // namespace

// The plug-in hosts a synth, and a restored project names another on the
// silent share; the host then closes the plug-in's window, or removes the
// plug-in, and may add it again: none of it waits for the load. A window
// closed meanwhile leaves the plug-in's own messages running, and it hosts
// the synth once the share answers.
TEST (HostClosingDuringAHeldLoad, ClosingThePluginsWindowOrRemovingThePluginWaitsForNothing)
{
    enum class Then { closeTheWindow, removeThePlugin, addItAgain };
    const struct
    {
        const char* name;
        Then then;
        heldsynth::HeldIn heldIn;
    } cases[] = {
        { "the host closes the plug-in's window", Then::closeTheWindow, heldsynth::HeldIn::pageFault },
        { "the host removes the plug-in", Then::removeThePlugin, heldsynth::HeldIn::pageFault },
        { "the host removes the plug-in and adds it again, the load held in a page fault", Then::addItAgain,
          heldsynth::HeldIn::pageFault },
        { "the host removes the plug-in and adds it again, the load held in the module's open", Then::addItAgain,
          heldsynth::HeldIn::open },
    };
    const auto boundMs = 1000.0 * sanitizerSlowdown;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const UserFoldersUnderTheTestRoot folders;
        StalledShare share ((int) (12000 * sanitizerSlowdown));
        if (! share.isMounted())
            GTEST_SKIP() << share.whyNot();
        const auto index = juce::String ((int) (&c - cases));
        const auto hostedFirst = heldsynth::inTheTestRoot ("hosted-first-" + index);
        const auto held = heldsynth::onTheShare (share, index, c.heldIn);
        const auto firstDescription = heldsynth::cachedDescription (hostedFirst);
        const auto heldDescription = heldsynth::cachedDescription (held);
        ASSERT_TRUE (firstDescription.name.isNotEmpty() && heldDescription.name.isNotEmpty());

        // With its window shown the plug-in's messages run on the host's
        // loop, on this thread, where the host's calls come from too.
        auto plugin = std::make_unique<PluginInAHost>();
        ASSERT_NE (plugin->instance, nullptr);
        ASSERT_TRUE (plugin->openWindow()) << "the plug-in's view was never shown";
        plugin->setState (heldsynth::stateHosting (firstDescription));
        ASSERT_TRUE (waitFor ([&] { return plugin->hosts (hostedFirst); })) << "the first synth was never hosted";

        plugin->setState (heldsynth::stateHosting (heldDescription));
        ASSERT_TRUE (waitFor ([&] { return share.heldCount() >= 1; })) << "the synth's load was never held";
        // What the host saves with its project meanwhile names the synth.
        EXPECT_EQ (plugin->savedSynth().module, held.getFullPathName());

        auto start = Clock::now();
        plugin->closeWindow();
        EXPECT_LT (msSince (start), boundMs) << "closing the window waited for the load";
        const auto description = plugin->description;
        if (c.then != Then::closeTheWindow)
        {
            start = Clock::now();
            plugin.reset();
            EXPECT_LT (msSince (start), boundMs) << "removing the plug-in waited for the load";
        }
        if (c.then == Then::addItAgain)
        {
            start = Clock::now();
            plugin = std::make_unique<PluginInAHost> (description);
            EXPECT_LT (msSince (start), boundMs) << "adding the plug-in again waited for the load";
            EXPECT_NE (plugin->instance, nullptr);
        }
        EXPECT_FALSE (share.hasAnswered()) << "the host waited until the share answered";

        share.answerNow();
        if (c.then == Then::closeTheWindow)
        {
            // The plug-in goes on: its window opens again, on the synth it
            // hosts now.
            ASSERT_TRUE (plugin->openWindow()) << "the plug-in's view was never shown again";
            EXPECT_TRUE (waitFor ([&] { return plugin->hosts (held); })) << "the synth was never hosted";
        }
        // The share goes only once the plug-in's preload has ended: the
        // module it had opened by then stays mapped, and its pages are the
        // share's.
        EXPECT_TRUE (waitFor ([] { return threadsNamed ("Synth module") == 0; })) << "the preload never ended";
        plugin.reset();
        EXPECT_FALSE (share.hadToAnswerForIt());
    }
}
