/*
 * Exercises how PluginHost writes and reads its HostedPlugin XML element: the hosted plug-in's
 * description, its state block as base64, the file path and the recent paths. Tests place a
 * RecordingPluginInstance directly through onPluginInstantiated instead of loading a module.
 * Restores started by a read are posted, so the tests run the message loop before checking whether
 * a plug-in loaded. When a saved plug-in cannot be restored, the host writes back the saved
 * element until the plug-in is unloaded or another element is read.
 */
#include <gtest/gtest.h>

#include "hosting/PluginHost.h"
#include "platform/Vst3Folders.h"
#include "support/RecordingPluginInstance.h"

namespace
{
// Gives posted restores a turn; 50 ms unless a test asks for longer.
void pumpMessages (int ms = 50)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}

// juce::parseXML returns null on malformed text; the inputs here are well formed.
std::unique_ptr<juce::XmlElement> parse (const char* text)
{
    return juce::parseXML (juce::String (text));
}

// The host takes ownership of the instance; the returned raw pointer lets the test change its
// state while the host holds it.
RecordingPluginInstance* place (PluginHost& host, const juce::String& name = "Recorder")
{
    auto instance = std::make_unique<RecordingPluginInstance> (name);
    auto* raw = instance.get();
    const auto description = instance->describe();
    host.onPluginInstantiated (std::move (instance), {}, description, {});
    return raw;
}
} // namespace

TEST (HostedPluginState, WrittenElementCarriesDescriptionStatePathAndRecentList)
{
    PluginHost host;
    // With no plug-in and no paths, only the bare tag is written.
    EXPECT_EQ (host.writeHostedPluginState()->toString(), juce::XmlElement ("HostedPlugin").toString());

    auto* p = place (host);
    p->state.replaceAll ("\x01\x02state", 7);
    host.filePath = "/plugins/Recorder.vst3";
    host.recentPaths = juce::StringArray ("/plugins/Recorder.vst3", "/older/x.vst3");

    const auto e = host.writeHostedPluginState();
    ASSERT_EQ (e->getTagName(), "HostedPlugin");
    EXPECT_EQ (e->getStringAttribute ("filePath"), "/plugins/Recorder.vst3");
    ASSERT_EQ (e->getNumChildElements(), 3);
    EXPECT_EQ (e->getChildElement (0)->getTagName(), "PLUGIN");
    EXPECT_EQ (e->getChildElement (0)->getStringAttribute ("name"), "Recorder");
    EXPECT_EQ (e->getChildElement (1)->getTagName(), "PluginState");
    EXPECT_EQ (e->getChildElement (1)->getAllSubText(), p->state.toBase64Encoding());
    // JUCE's MemoryBlock base64 form starts with the byte count and a dot, here 7.
    EXPECT_TRUE (e->getChildElement (1)->getAllSubText().startsWith ("7."));
    const auto* recent = e->getChildElement (2);
    EXPECT_EQ (recent->getTagName(), "RecentPaths");
    ASSERT_EQ (recent->getNumChildElements(), 2);
    EXPECT_EQ (recent->getChildElement (1)->getTagName(), "Path");
    EXPECT_EQ (recent->getChildElement (1)->getAllSubText(), "/older/x.vst3");

    // An empty state block leaves "PluginState" out.
    p->state.reset();
    EXPECT_EQ (host.writeHostedPluginState()->getChildByName ("PluginState"), nullptr);
}

TEST (HostedPluginState, ReadingTakesRecentPathsAndFilePathInAnyLetterCase)
{
    PluginHost host;
    host.recentPaths.add ("/before.vst3");
    host.filePath = "/before.vst3";

    // Another case of the element's own tag is not ours: nothing is taken.
    host.readHostedPluginState (*parse ("<hostedPlugin filePath='/x.vst3'/>"));
    EXPECT_EQ (host.filePath, "/before.vst3");

    juce::String text = "<HostedPlugin><recentpaths>";
    // Twelve padded paths plus one more: all 13 are kept, trimmed and in order, and the Other
    // element is skipped.
    for (int i = 0; i < 12; ++i)
        text << "<Path>  /p" << i << ".vst3 </Path>";
    text << "<Other>   </Other><Path>/last.vst3</Path></recentpaths></HostedPlugin>";
    host.readHostedPluginState (*juce::parseXML (text));

    ASSERT_EQ (host.recentPaths.size(), 13);
    EXPECT_EQ (host.recentPaths[0], "/p0.vst3");
    EXPECT_EQ (host.recentPaths[12], "/last.vst3");
    // The element has no filePath attribute, so the old path is cleared rather than kept.
    EXPECT_TRUE (host.filePath.isEmpty());
}

TEST (HostedPluginState, ElementWithoutPluginKeepsTheHostedOne)
{
    PluginHost host;
    place (host);
    // With no PLUGIN child, the placed instance stays loaded while the path and recent list are
    // replaced.
    host.readHostedPluginState (*parse ("<HostedPlugin filePath='/y.vst3'><RecentPaths><Path>/y.vst3</Path></RecentPaths></HostedPlugin>"));
    pumpMessages();
    EXPECT_TRUE (host.isPluginLoaded());
    EXPECT_EQ (host.filePath, "/y.vst3");
    EXPECT_EQ (host.recentPaths, juce::StringArray ("/y.vst3"));
}

TEST (HostedPluginState, ModuleOutsideTheAllowedFoldersIsNotLoadedAndTheElementIsKept)
{
    PluginHost source;
    place (source)->state.replaceAll ("saved", 5);
    source.filePath = "/nowhere/Recorder.vst3";
    // The saved path lies outside every allowed folder, so the restore posted by the read must
    // refuse it.
    const auto saved = source.writeHostedPluginState();

    PluginHost host;
    place (host, "Current");
    host.readHostedPluginState (*saved);

    // Before the posted restore runs, the saved element is what gets written.
    EXPECT_EQ (host.writeHostedPluginState()->toString(), saved->toString());
    pumpMessages();

    EXPECT_FALSE (host.isPluginLoaded());
    // After the refused restore nothing is loaded, yet the saved element is still what gets
    // written.
    EXPECT_EQ (host.writeHostedPluginState()->toString(), saved->toString());

    // The user picking a synth ends the keeping, and so does the next state read.
    host.unloadHostedPlugin();
    EXPECT_EQ (host.writeHostedPluginState()->getChildByName ("PLUGIN"), nullptr);

    host.readHostedPluginState (*saved);
    // Reading a bare element right after the saved one also drops the kept element.
    host.readHostedPluginState (juce::XmlElement ("HostedPlugin"));
    EXPECT_EQ (host.writeHostedPluginState()->getChildByName ("PLUGIN"), nullptr);
    pumpMessages();
}

TEST (HostedPluginState, SavedPluginMissingHereIsKeptAfterTheFailedRestore)
{
    // A module in an allowed folder (a scan path) that does not exist.
    const auto folder = juce::File::createTempFile ("scan");
    folder.createDirectory();
    PluginHost host;
    host.setScanPathsProvider ([folder] { return juce::StringArray (folder.getFullPathName()); });

    juce::PluginDescription d;
    d.name = "Gone";
    d.pluginFormatName = "VST3";
    d.fileOrIdentifier = folder.getChildFile ("Gone.vst3").getFullPathName();
    juce::XmlElement element ("HostedPlugin");
    element.addChildElement (d.createXml().release());

    host.readHostedPluginState (element);
    pumpMessages (200);
    EXPECT_FALSE (host.isPluginLoaded());
    // The failed restore leaves the read element to be written back unchanged.
    EXPECT_EQ (host.writeHostedPluginState()->toString(), element.toString());
    folder.deleteRecursively();
}

TEST (HostedPluginStateLifetime, HostDestroyedBeforeThePostedRestoreRuns)
{
    juce::PluginDescription d;
    d.name = "Gone";
    d.pluginFormatName = "VST3";
    // A path in the second default VST3 folder, where no such module exists.
    d.fileOrIdentifier = getDefaultVst3Folders()[1].getChildFile ("Gone.vst3").getFullPathName();
    juce::XmlElement element ("HostedPlugin");
    element.addChildElement (d.createXml().release());

    auto host = std::make_unique<PluginHost>();
    host->readHostedPluginState (element);
    // The host is destroyed before the restore it posted has run.
    host.reset();

    // Messages run in the order they were posted: once this one has run, the
    // restore posted before it has been delivered and found no host.
    auto laterMessageRan = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([laterMessageRan] { *laterMessageRan = true; });
    pumpMessages();
    EXPECT_TRUE (*laterMessageRan);
}
