/*
 * Tests that load the Noctest instruments into a PluginHost and check the asynchronous report, the
 * node, name, path and recent list the host takes, the plug-in cache it writes and reads back, the
 * exact text of refusals, and the saving and restoring of a hosted plug-in with its state. The
 * load helper starts a load and waits on the message loop for its single report. LoadFixture
 * empties the cache folder around each test and prepares the host at 48 kHz with 256-sample
 * blocks, which runBlock then feeds. stateOf unwraps the XML that the framework's VST3 bridge puts
 * around the instrument's own block and parses that block into its echo and recorded MIDI;
 * wrapForHost builds the same wrapping in reverse.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

#include "gui/WaitFor.h"
#include "hosting/PluginDescriptionCache.h"
#include "hosting/PluginHost.h"
#include "platform/RootedUserFolders.h"
#include "platform/Vst3Folders.h"
#include "support/TestEnvironment.h"
#include "support/TestBundles.h"
#include "support/WorkersEnded.h"

namespace
{
// Full path of the bundle folder around each test binary; host.filePath and recentPaths are
// compared against these strings, so they must be built the same way the host builds them.
const juce::String synthOne = bundleOfBinary (NOCTEST_SYNTH_BINARY).getFullPathName();
const juce::String synthTwo = bundleOfBinary (NOCTEST_SYNTH_TWO_BINARY).getFullPathName();

// Filled by a load's callback; reported stays false until the callback runs, so a timed-out wait
// shows up as reported and ok both false.
struct LoadResult
{
    bool reported = false, ok = false;
    juce::String message;
};

// The result sits in a shared_ptr captured by value, so the callback can still write to it if it
// runs after this function has returned. The function returns a copy taken once the wait ends.
LoadResult load (PluginHost& host, const juce::String& path)
{
    auto result = std::make_shared<LoadResult>();
    host.loadPluginFromPath (path, [result] (bool ok, const juce::String& message) {
        // A second call for the same load fails here, so any test that uses this helper also
        // checks that each load reports exactly once.
        EXPECT_FALSE (result->reported) << "reported twice";
        *result = { true, ok, message };
    });
    // The report must come later from the message loop, never from inside loadPluginFromPath
    // itself.
    EXPECT_FALSE (result->reported) << "reported before the load returned";
    EXPECT_TRUE (waitFor ([result] { return result->reported; }));
    return *result;
}

// The test instrument's state: its echo of a foreign block and the MIDI it got.
struct NoctestState
{
    // The block the instrument last received through setStateInformation, returned as it came in.
    juce::MemoryBlock echo;
    struct Event
    {
        int block, position, clock;
        juce::MidiMessage message;
    };
    // Each MIDI message the instrument recorded, with the block it arrived in and its sample
    // position within that block.
    std::vector<Event> events;
};

// The framework's VST3 hosting wraps a plug-in's own state block in a small
// XML document; these two helpers take it out and put it in.
juce::MemoryBlock unwrapFromHost (const juce::MemoryBlock& hostState)
{
    // Empty whenever the host block does not parse as the framework's binary XML or has no
    // IComponent child. Otherwise the child's text is the base64 of the plug-in's own block.
    juce::MemoryBlock own;
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        if (auto* component = xml->getChildByName ("IComponent"))
            own.fromBase64Encoding (component->getAllSubText());
    return own;
}

juce::MemoryBlock wrapForHost (const juce::String& own)
{
    juce::XmlElement xml ("VST3PluginState");
    // The string's UTF-8 bytes, without a terminating zero, are base64-encoded into an IComponent
    // child of a VST3PluginState root; copyXmlToBinary then gives the binary form that
    // unwrapFromHost reads back.
    xml.createNewChildElement ("IComponent")->addTextElement (juce::MemoryBlock (own.toRawUTF8(), own.getNumBytesAsUTF8()).toBase64Encoding());
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

void giveForeignState (juce::AudioProcessor& instance, const juce::String& own)
{
    // Puts a state into the instrument through the same setStateInformation path a host restore
    // uses.
    const auto block = wrapForHost (own);
    instance.setStateInformation (block.getData(), (int) block.getSize());
}

NoctestState stateOf (juce::AudioProcessor& instance)
{
    juce::MemoryBlock hostState;
    instance.getStateInformation (hostState);
    const auto block = unwrapFromHost (hostState);
    juce::MemoryInputStream in (block, false);
    NoctestState state;
    // Layout of the instrument's own block: the tag "NTS2", an int length and that many echo
    // bytes, an int count, and then for each event three ints, a size byte and three message
    // bytes. MemoryInputStream reads the ints little-endian.
    char magic[4] {};
    in.read (magic, 4);
    EXPECT_EQ (juce::String (magic, 4), "NTS2");
    in.readIntoMemoryBlock (state.echo, (ssize_t) in.readInt());
    for (int i = 0, n = in.readInt(); i < n; ++i)
    {
        const auto blockIndex = in.readInt();
        const auto position = in.readInt();
        const auto clock = in.readInt();
        // Each event always stores three message bytes; size says how many of them form the
        // message, so a two-byte message still uses up all three.
        const auto size = in.readByte();
        juce::uint8 bytes[3] {};
        in.read (bytes, 3);
        state.events.push_back ({ blockIndex, position, clock, juce::MidiMessage (bytes, size) });
    }
    return state;
}

// The host-facing block with its XML wrapper left in place, for byte-for-byte comparisons between
// two instances.
juce::MemoryBlock rawStateOf (juce::AudioProcessor& instance)
{
    juce::MemoryBlock block;
    instance.getStateInformation (block);
    return block;
}

struct LoadFixture : public testing::Test
{
    // Clearing the cache first makes every test's first load a cache miss that has to scan.
    // Clearing it again on exit keeps entries from leaking into the next test.
    LoadFixture()
    {
        pluginCacheFolder().deleteRecursively();
        // Must come before any runBlock. The 256 matches the buffer size runBlock uses.
        host.prepare (48000.0, 256);
    }
    ~LoadFixture() override { pluginCacheFolder().deleteRecursively(); }

    // Plays one cleared stereo block of 256 samples with the given MIDI and returns what the
    // hosted instrument wrote into it.
    juce::AudioBuffer<float> runBlock (juce::MidiBuffer midi = {})
    {
        juce::AudioBuffer<float> audio (2, 256);
        audio.clear();
        host.processBlock (audio, midi);
        return audio;
    }

    PluginHost host;
};
} // namespace

// The first hosted plug-in takes node 101 and the next one 102. The note-on goes out on channel 2,
// and before it the instrument gets five channel-1 controllers: 101 = 0 and 100 = 6 select RPN 6,
// the MPE configuration message, data entry 15 sets a lower zone of 15 member channels, and 101
// and 100 set to 127 deselect the RPN again.
TEST_F (LoadFixture, LoadsAreHostedUnderNodes101And102AndHearTheMpeZoneFirst)
{
    const auto first = load (host, synthOne);
    ASSERT_TRUE (first.ok) << first.message;
    EXPECT_TRUE (first.message.isEmpty());
    EXPECT_EQ (host.getPluginNodeId(), 101u);
    EXPECT_EQ (host.getPluginName(), "Noctest Synth");
    EXPECT_EQ (host.filePath, synthOne);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (2, 69, (juce::uint8) 100), 0);
    const auto audio = runBlock (midi);
    // Each channel must peak above 0.05 within the one block, which shows the note actually
    // sounded on both outputs.
    EXPECT_GT (audio.getMagnitude (0, 0, 256), 0.05f);
    EXPECT_GT (audio.getMagnitude (1, 0, 256), 0.05f);

    // The framework's VST3 bridge carries controllers as parameter changes,
    // one value per controller and call at its start; the host's sub-blocks
    // bring the instrument all five queued messages, in order, each in a
    // call of its own at its own sample.
    const auto events = stateOf (*host.getPluginInstance()).events;
    std::vector<std::pair<int, int>> controllers;
    int notes = 0;
    for (const auto& e : events)
    {
        if (e.message.isController())
        {
            EXPECT_EQ (e.message.getChannel(), 1);
            // For each controller, clock must equal the number of controllers already seen (0, 1,
            // 2, 3, 4). This is how the test proves that the five messages arrived in order.
            EXPECT_EQ (e.clock, (int) controllers.size());
            controllers.emplace_back (e.message.getControllerNumber(), e.message.getControllerValue());
        }
        notes += e.message.isNoteOn() ? 1 : 0;
    }
    EXPECT_EQ (notes, 1);
    EXPECT_EQ (controllers, (std::vector<std::pair<int, int>> { { 101, 0 }, { 100, 6 }, { 6, 15 }, { 101, 127 }, { 100, 127 } }));

    const auto second = load (host, synthTwo);
    ASSERT_TRUE (second.ok) << second.message;
    EXPECT_EQ (host.getPluginNodeId(), 102u);
    EXPECT_EQ (host.getPluginName(), "Noctest Synth 2");
    // Newest path first.
    EXPECT_EQ (host.recentPaths, juce::StringArray (synthTwo, synthOne));

    // Loading the first again moves it to the front, once.
    ASSERT_TRUE (load (host, synthOne).ok);
    // Loading synthOne again moves its entry to the front instead of adding a second one: the list
    // still has two entries, not three.
    EXPECT_EQ (host.recentPaths, juce::StringArray (synthOne, synthTwo));
}

TEST_F (LoadFixture, CacheMissWritesTheEntryAndTheNextLoadStartsNoScan)
{
    // With the cache cleared, this load has to scan, and the scan writes the entry that the rest
    // of the test inspects.
    ASSERT_TRUE (load (host, synthOne).ok);
    const auto cacheFile = pluginCacheFile (synthOne);
    ASSERT_TRUE (cacheFile.existsAsFile());
    auto xml = juce::parseXML (cacheFile);
    EXPECT_EQ (xml->getStringAttribute ("_cachedFilePath"), synthOne);
    EXPECT_EQ (xml->getStringAttribute ("_cachedFileSize"), "0");

    // A name only the cache knows shows that the second load took it from there.
    xml->setAttribute ("descriptiveName", "Known From Cache");
    // A scan would report "Noctest Synth", so finding the edited name after the next load shows
    // that the description came from the cache file.
    cacheFile.replaceWithText (xml->toString());
    ASSERT_TRUE (load (host, synthOne).ok);
    EXPECT_EQ (host.getDescription().descriptiveName, "Known From Cache");
}

TEST_F (LoadFixture, FilesWithoutAPluginGiveTheExactFailureText)
{
    // createTempFile gives a fresh name that does not exist yet; createDirectory then turns it
    // into the folder that holds the two bad bundles.
    const auto folder = juce::File::createTempFile ("broken");
    folder.createDirectory();
    const auto broken = folder.getChildFile ("Broken.vst3");
    juce::MemoryBlock noise;
    juce::Random random (7);
    for (int i = 0; i < 4096; ++i)
        noise.append (&i, 1), static_cast<char*> (noise.getData())[i] = (char) random.nextInt (256);
    broken.replaceWithData (noise.getData(), noise.getSize());
    const auto empty = folder.getChildFile ("Empty.vst3");
    empty.createDirectory();

    const auto bullet = juce::String::charToString ((juce::juce_wchar) 0x2022);
    // A file of noise and an empty folder named .vst3 must each give the same full text, write no
    // cache entry and leave nothing hosted.
    for (const auto& file : { broken, empty })
    {
        const auto path = file.getFullPathName();
        const auto result = load (host, path);
        EXPECT_FALSE (result.ok);
        EXPECT_EQ (result.message,
                   "No plugins found in the selected file.\n\nFile: " + path + "\n\nPossible causes:\n" + bullet
                       + " The file may be corrupted or incomplete\n" + bullet
                       + " It may be an AU/AAX plugin (Noctavelle only supports VST3)\n" + bullet
                       + " On macOS, try re-downloading the VST3 version\n\nIf the plugin works in your DAW, try:\n"
                         "  Settings > Add scan path > browse to the folder containing the .vst3");
        EXPECT_FALSE (pluginCacheFile (path).exists());
    }
    EXPECT_FALSE (host.isPluginLoaded());
    folder.deleteRecursively();
}

// The saved state keeps the path as text: a bundle whose path is not UTF-8
// (a folder named in the old Windows character set) is refused with its
// reason rather than hosted and then saved as a path that is not on disk.
// The reason names what to rename: the bundle, or the folder on its way
// (the outermost, when there are several), the home folder included.
TEST_F (LoadFixture, ABundleWhosePathIsNotUtf8IsRefusedWithItsReason)
{
    // Paths are built as raw bytes in std::string, because the bad folder and bundle names cannot
    // be written as valid UTF-8 text.
    const auto folder = juce::File::createTempFile ("windows-names");
    ASSERT_TRUE (folder.createDirectory());
    const std::string base = folder.getFullPathName().toRawUTF8();
    // Calls POSIX mkdir on each ancestor and ignores the failures that already existing folders
    // cause. The result is true only when the last folder was created or already existed.
    const auto makeFolders = [] (const std::string& path) {
        for (auto slash = path.find ('/', 1); slash != std::string::npos; slash = path.find ('/', slash + 1))
            ::mkdir (path.substr (0, slash).c_str(), 0700);
        return ::mkdir (path.c_str(), 0700) == 0 || errno == EEXIST;
    };

    // The VST3 folder of a home folder named in the old character set.
    const auto home = base + "/home-jos\xe9";
    ASSERT_TRUE (makeFolders (home));
    // Roots the user folders at the badly named home only long enough to learn where
    // getDefaultVst3Folders puts the VST3 folder there, then restores the test environment's root.
    setUserFoldersOverride (std::make_shared<RootedUserFolders> (juce::File (juce::String (juce::CharPointer_UTF8 (home.c_str())))));
    const std::string homeVst3 = getDefaultVst3Folders()[0].getFullPathName().toRawUTF8();
    setUserFoldersOverride (std::make_shared<RootedUserFolders> (NoctavelleTestEnvironment::getRoot()));
    // The VST3 folder must lie inside that home, so that the home is the folder the refusal has to
    // name.
    ASSERT_EQ (homeVst3.rfind (home, 0), 0u) << homeVst3;

    const auto refusal = [] (const char* name, const char* reason) {
        return juce::String::fromUTF8 ((std::string ("\"") + name + "\" cannot be loaded: " + reason).c_str());
    };
    // Each case gives the folder to create, the bundle name and the exact refusal. In the last
    // case both the bundle name and the home folder are bad, and the message names the folder.
    const struct
    {
        std::string folder, bundle;
        juce::String message;
    } cases[] = {
        { base, "Voil\xe0 Synth.vst3",
          refusal ("Voil\xef\xbf\xbd Synth.vst3", "its name is not UTF-8 text. Rename the bundle and choose it again.") },
        { base + "/Synths \xe9t\xe9/x64", "Noctest.vst3",
          refusal ("Noctest.vst3", "the folder \"Synths \xef\xbf\xbdt\xef\xbf\xbd\" in its path is not UTF-8 text. "
                                   "Rename that folder and choose the bundle again.") },
        { homeVst3, "Noctest.vst3",
          refusal ("Noctest.vst3", "the folder \"home-jos\xef\xbf\xbd\" in its path is not UTF-8 text. "
                                   "Rename that folder and choose the bundle again.") },
        { homeVst3, "Voil\xe0.vst3",
          refusal ("Voil\xef\xbf\xbd.vst3", "the folder \"home-jos\xef\xbf\xbd\" in its path is not UTF-8 text. "
                                           "Rename that folder and choose the bundle again.") },
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE (makeFolders (c.folder)) << c.folder;
        const auto raw = c.folder + "/" + c.bundle;
        // Each bundle is a symlink to the working test synth, so only its path can be the reason
        // for a refusal.
        ASSERT_EQ (::symlink (synthOne.toRawUTF8(), raw.c_str()), 0) << raw;

        const auto result = load (host, juce::String (juce::CharPointer_UTF8 (raw.c_str())));
        EXPECT_FALSE (result.ok) << raw;
        EXPECT_EQ (result.message, c.message);
        EXPECT_FALSE (host.isPluginLoaded());
    }
    folder.deleteRecursively();
}

// A saved element has to bring back the same file, the same recent list and byte-identical plug-in
// state in a fresh host.
TEST_F (LoadFixture, HostedPluginElementBringsBackThePluginAndItsState)
{
    ASSERT_TRUE (load (host, synthOne).ok);
    auto* instance = host.getPluginInstance();
    // The foreign echo and a note at sample 17 on channel 3 both become part of the state that is
    // captured as expected.
    giveForeignState (*instance, "saved block");
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (3, 64, (juce::uint8) 90), 17);
    runBlock (midi);
    const auto expected = rawStateOf (*instance);
    const auto element = host.writeHostedPluginState();
    EXPECT_EQ (element->getStringAttribute ("filePath"), synthOne);

    // Another host (a project reopened): the module is known to the cache.
    // A known-synth default is applied first; the saved state wins over it.
    PluginHost restored;
    // This default matches the exact name and maker, so it would be applied when the plug-in is
    // created; equality with expected shows the saved state replaced it.
    restored.setKnownSynthStates (KnownSynthStates ({ { "Noctest Synth", "Noctest", wrapForHost ("default") } }));
    restored.readHostedPluginState (*element);
    EXPECT_EQ (restored.filePath, synthOne);
    EXPECT_EQ (restored.recentPaths, juce::StringArray (synthOne));
    // readHostedPluginState only records the file; the instance is created later from the message
    // loop, so waitFor has to pump it.
    EXPECT_FALSE (restored.isPluginLoaded()); // deferred to the message loop
    ASSERT_TRUE (waitFor ([&] { return restored.isPluginLoaded(); }));

    EXPECT_EQ (restored.getPluginName(), "Noctest Synth");
    EXPECT_EQ (rawStateOf (*restored.getPluginInstance()), expected);
    EXPECT_EQ (stateOf (*restored.getPluginInstance()).echo.toString(), "saved block");
    // Writing the restored host back out must give the same XML text as the original element.
    EXPECT_EQ (restored.writeHostedPluginState()->toString(), element->toString());
}

TEST_F (LoadFixture, RestoreOfAModuleFromAnUnlistedFolderLoadsNothingAndKeepsTheElement)
{
    ASSERT_TRUE (load (host, synthOne).ok);
    const auto elsewhere = juce::File::createTempFile ("elsewhere");
    const auto copy = elsewhere.getChildFile ("Noctest Synth.vst3");
    // The copy carries the same module, but in a folder that is neither default nor a scan path.
    ASSERT_TRUE (juce::File (synthOne).copyDirectoryTo (copy));

    auto description = host.getDescription();
    description.fileOrIdentifier = copy.getFullPathName();
    juce::XmlElement element ("HostedPlugin");
    element.setAttribute ("filePath", copy.getFullPathName());
    element.addChildElement (description.createXml().release());

    host.readHostedPluginState (element);
    // After waiting, the loop runs for another 200 ms so that any deferred load attempt gets its
    // chance, and the host must still be empty.
    ASSERT_TRUE (waitFor ([&] { return ! host.isPluginLoaded(); }));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    EXPECT_FALSE (host.isPluginLoaded());
    // The element that could not be loaded is kept as it was, so saving the project does not lose
    // it.
    EXPECT_EQ (host.writeHostedPluginState()->toString(), element.toString());

    // The same element restores once the folder is one of the scan paths.
    PluginHost allowed;
    // The only difference from the first host is this provider, which adds the copy's folder to
    // the scan paths.
    allowed.setScanPathsProvider ([elsewhere] { return juce::StringArray (elsewhere.getFullPathName()); });
    allowed.readHostedPluginState (element);
    EXPECT_TRUE (waitFor ([&] { return allowed.isPluginLoaded(); }));
    elsewhere.deleteRecursively();
}

TEST_F (LoadFixture, FailedCreationLeavesTheHostedPluginAsItWas)
{
    ASSERT_TRUE (load (host, synthOne).ok);
    auto* hosted = host.getPluginInstance();
    auto other = host.getDescription();
    // With the format name changed, creating the plug-in fails; the test then checks that the
    // instance, name and path from the first load are all still in place.
    other.pluginFormatName = "AudioUnit";

    LoadResult result;
    host.instantiatePlugin (other, [&] (bool ok, const juce::String& message) { result = { true, ok, message }; });
    // Here too the failure is reported later, never from inside instantiatePlugin.
    EXPECT_FALSE (result.reported);
    ASSERT_TRUE (waitFor ([&] { return result.reported; }));
    EXPECT_FALSE (result.ok);
    EXPECT_EQ (result.message, "No compatible plug-in format exists for this plug-in");
    EXPECT_EQ (host.getPluginInstance(), hosted);
    EXPECT_EQ (host.getPluginName(), "Noctest Synth");
    EXPECT_EQ (host.filePath, synthOne);
}

TEST_F (LoadFixture, LearnFindsTheParameterMovedOnThePlugin)
{
    ASSERT_TRUE (load (host, synthOne).ok);
    host.beginParameterLearn();
    // Setting parameter 2 on the instance between begin and finish is the move that learn has to
    // pick up; finish returns that index and fills in its name.
    host.getPluginInstance()->getParameters()[2]->setValue (0.9f);
    juce::String name;
    EXPECT_EQ (host.finishParameterLearn (name), 2);
    EXPECT_EQ (name, "Gamma");
}

TEST_F (LoadFixture, DefaultStatesGoToTheirExactPluginOutsidePitchWheelMode)
{
    // Exact name and maker only: "Noctest Synth 2" is not "Noctest Synth",
    // and the same name from another maker gets nothing.
    host.setKnownSynthStates (KnownSynthStates ({ { "Noctest Synth", "Someone Else", wrapForHost ("other maker") },
                                                  { "Noctest Synth 2", "Noctest", wrapForHost ("two") },
                                                  { "Noctest Synth", "Noctest", wrapForHost ("one") } }));
    // Out of the three entries, only the one with the exact name and the exact maker reaches each
    // plug-in.
    ASSERT_TRUE (load (host, synthOne).ok);
    EXPECT_EQ (stateOf (*host.getPluginInstance()).echo.toString(), "one");
    ASSERT_TRUE (load (host, synthTwo).ok);
    EXPECT_EQ (stateOf (*host.getPluginInstance()).echo.toString(), "two");

    std::atomic<int> pitchWheel { 1 };
    // The host reads the output mode through this pointer. With value 1 no default state is
    // applied, so the echo is empty, and the MPE configuration goes out with a data entry of 0,
    // which leaves no member channels.
    host.outputMode = &pitchWheel;
    ASSERT_TRUE (load (host, synthTwo).ok);
    EXPECT_EQ (stateOf (*host.getPluginInstance()).echo.getSize(), 0u);
    runBlock();
    bool zoneOfZero = false;
    for (const auto& e : stateOf (*host.getPluginInstance()).events)
        zoneOfZero |= e.message.isControllerOfType (6) && e.message.getControllerValue() == 0;
    EXPECT_TRUE (zoneOfZero);
}

TEST_F (LoadFixture, PluginEditorComesFromTheHostedInstance)
{
    EXPECT_EQ (host.getPluginEditor(), nullptr);
    ASSERT_TRUE (load (host, synthOne).ok);
    // The test takes ownership of the editor and deletes it itself; while it exists,
    // getPluginEditor returns the same pointer again. 240 by 120 is the test instrument's editor
    // size.
    std::unique_ptr<juce::AudioProcessorEditor> editor (host.getPluginEditor());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (host.getPluginEditor(), editor.get());
    EXPECT_EQ (editor->getWidth(), 240);
    EXPECT_EQ (editor->getHeight(), 120);
    editor.reset();
}

// The latest pick wins: the earlier load is dropped without a report.
TEST_F (LoadFixture, OfTwoQuickLoadsTheLatestAloneReportsAndIsHosted)
{
    juce::StringArray reports;
    // The second load starts before the first has reported; only the second may report, and it
    // must be the one that ends up hosted.
    host.loadPluginFromPath (synthOne, [&] (bool ok, const juce::String&) { reports.add (ok ? "one" : "one failed"); });
    host.loadPluginFromPath (synthTwo, [&] (bool ok, const juce::String&) { reports.add (ok ? "two" : "two failed"); });
    ASSERT_TRUE (waitFor ([&] { return reports.contains ("two"); }));
    // Whatever the first load's worker would answer has arrived by then.
    ASSERT_TRUE (waitForWorkersToEnd ({ "Synth module", "Module release" }));
    EXPECT_EQ (reports.joinIntoString (","), "two");
    EXPECT_EQ (host.getPluginName(), "Noctest Synth 2");
    EXPECT_EQ (host.filePath, synthTwo);
}

TEST (PluginHostLoadLifetime, HostDestroyedWhileALoadIsPending)
{
    // An empty cache makes the first phase's load stay in its scan while the host is destroyed.
    pluginCacheFolder().deleteRecursively();
    bool called = false;

    // During the worker's scan.
    auto host = std::make_unique<PluginHost>();
    host->loadPluginFromPath (synthOne, [&] (bool, const juce::String&) { called = true; });
    host.reset();
    // Running the loop gives any posted callback the chance to fire after the host is gone; called
    // must stay false through all three phases.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);

    // With the instantiation step posted (the cache knows the file after a
    // load that ran to its end).
    {
        PluginHost loader;
        // A full load fills the cache, so the next load skips the scan and goes straight to
        // posting the instantiation step.
        ASSERT_TRUE (loadAndWait (loader, synthOne));
    }
    host = std::make_unique<PluginHost>();
    host->loadPluginFromPath (synthOne, [&] (bool, const juce::String&) { called = true; });
    host.reset();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);

    // With the instance creation under way.
    host = std::make_unique<PluginHost>();
    // Instantiating straight from the cached description hits the third moment, while the instance
    // itself is being created.
    host->instantiatePlugin (*readPluginCache (synthOne), [&] (bool, const juce::String&) { called = true; });
    host.reset();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);

    EXPECT_FALSE (called);
    pluginCacheFolder().deleteRecursively();
}
