#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <sstream>

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/ChooserDialog.h"
#include "gui/CreatedEditorRig.h"
#include "gui/ModalWindows.h"
#include "gui/OpenMenus.h"
#include "gui/PreviewNotePeak.h"
#include "gui/RecordingLook.h"
#include "gui/WaitFor.h"
#include "gui/hosting/HostedPluginEditor.h"
#include "hosting/ModulePreloads.h"
#include "hosting/PluginDescriptionCache.h"
#include "platform/RegularFile.h"
#include "support/HeldSynthBundles.h"
#include "support/LeasedFile.h"
#include "support/SanitizerSlowdown.h"
#include "support/StalledShare.h"
#include "support/TestBundles.h"
#include "support/TestPluginSetting.h"
#include "support/TestEnvironment.h"
#include "support/ThreadsNamed.h"
#include "support/WorkersEnded.h"

namespace
{
using Clock = std::chrono::steady_clock;

const juce::String testSynth = bundleOfBinary (NOCTEST_SYNTH_BINARY).getFullPathName();
const juce::String otherSynth = bundleOfBinary (NOCTEST_SYNTH_TWO_BINARY).getFullPathName();

// A copy of the test instrument's bundle in `folder`, under a path no
// earlier load opened (a module once opened stays open), whose description
// the cache knows: its next load is a synth's first load after a scan.
juce::File cacheAsTestSynth (const juce::File& copy)
{
    return heldsynth::cachedDescription (copy).name.isNotEmpty() ? copy : juce::File();
}

juce::File cachedCopyOfTestSynth (const juce::File& folder)
{
    const auto copy = folder.getNonexistentChildFile ("Noctest Synth", ".vst3", false);
    if (! juce::File (testSynth).copyDirectoryTo (copy))
        return {};
    return cacheAsTestSynth (copy);
}

// The test instrument's bundle on a share that stopped answering, known to
// the cache, in a folder of its own there.
juce::File cachedCopyOfTestSynth (StalledShare& share, const juce::String& folder)
{
    return cacheAsTestSynth (share.putFolder (folder + "/" + juce::File (testSynth).getFileName(), juce::File (testSynth)));
}

// A failed load's box belongs to no component: it takes the default look,
// which records what it says while this lives.
struct DefaultLookRecording
{
    DefaultLookRecording() { juce::LookAndFeel::setDefaultLookAndFeel (&look); }
    ~DefaultLookRecording()
    {
        closeModals();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }
    RecordingLook look;
};

// How long this thread has run or stood ready for a core, in ms, by the
// kernel's count.
double runningOrReadyMs()
{
    std::istringstream times (juce::File ("/proc/thread-self/schedstat").loadFileAsString().toStdString());
    double running = 0.0, ready = 0.0;
    times >> running >> ready;
    return (running + ready) / 1.0e6;
}

// How long the window did not answer while the message loop ran until
// `condition` held or `timeoutMs` passed, in ms, two ways. `slept`: the
// longest the message thread slept between two looks at it. A window that
// waits for the module sleeps in its read; a paint that a sanitizer or a
// busy machine makes slow runs, or stands ready, all that time, and counts
// for nothing there. `wall`: the longest time between two looks, whatever
// the thread did meanwhile; a wait that spins or yields runs, so only this
// one sees it.
struct Stall
{
    double slept = 0.0, wall = 0.0;
};

Stall longestStallUntil (const std::function<bool()>& condition, int timeoutMs)
{
    auto last = Clock::now();
    auto lastBusy = runningOrReadyMs();
    Stall longest;
    waitFor (
        [&] {
            const auto now = Clock::now();
            const auto busy = runningOrReadyMs();
            const auto wall = std::chrono::duration<double, std::milli> (now - last).count();
            longest.slept = std::max (longest.slept, wall - (busy - lastBusy));
            longest.wall = std::max (longest.wall, wall);
            last = now;
            lastBusy = busy;
            return condition();
        },
        timeoutMs);
    return longest;
}

// The window answered throughout: it slept for less than a second, and no
// look at it came more than two seconds after the last, however slow the
// machine paints (bounds scaled as every bound is; the share holds a read
// for eight seconds and more).
void expectLive (const Stall& stall, const char* what)
{
    EXPECT_LT (stall.slept, 1000.0 * sanitizerSlowdown) << what;
    EXPECT_LT (stall.wall, 2000.0 * sanitizerSlowdown) << what;
}

// The sound page of a created editor, used as a person does: the synth
// browser, its "Browse..." menu and the chooser behind "Browse for VST3...".
struct SynthPage
{
    CreatedEditorRig& rig;

    NoctavelleAudioProcessorEditor& editor() { return *rig.editor; }
    HostedPluginEditor& browser() { return rig.editor->synthBrowser; }

    void click (juce::Component& c)
    {
        const auto p = editor().getLocalArea (&c, c.getLocalBounds()).getCentre().toFloat();
        rig.mouse->click (p.x, p.y);
        runMessageLoopFor (10);
    }

    // "New Synth", then "Switch": the browser takes the built-in synth's place.
    void showBrowser()
    {
        if (editor().activeTab != NoctavelleAudioProcessorEditor::soundSourceTab)
            click (editor().synthTabButton);
        ASSERT_TRUE (editor().paramMappingStrip.newSynthButton.isShowing());
        click (editor().paramMappingStrip.newSynthButton);
        ASSERT_TRUE (waitFor ([] { return topModal() != nullptr; }));
        auto* box = topModal();
        auto* button = findChild<juce::TextButton> (*box, [] (juce::TextButton& b) { return b.getButtonText() == "Switch"; });
        ASSERT_NE (button, nullptr);
        clickInItsWindow (*button);
        ASSERT_TRUE (waitFor ([] { return topModal() == nullptr; }));
        ASSERT_TRUE (browser().getBrowseButton().isShowing());
    }

    void chooseFromSynthMenu (const juce::String& item)
    {
        ASSERT_TRUE (browser().getBrowseButton().isShowing());
        click (browser().getBrowseButton());
        ASSERT_TRUE (waitFor ([] { return openPopupMenus() > 0; }));
        ASSERT_TRUE (openmenus::choose (item)) << item;
    }

    void browseFor (const juce::File& bundle)
    {
        chooseFromSynthMenu ("Browse for VST3...");
        auto dialog = ChooserDialog::waitForOne();
        ASSERT_NE (dialog.browser, nullptr);
        dialog.choose (bundle, "Open");
    }

    bool hosts (const juce::String& name)
    {
        return rig.processor.pluginHost.getPluginName() == name && ! browser().isLoading();
    }
};

// The module the saved state's "HostedPlugin" element names, and its path.
juce::StringArray savedSynthOf (NoctavelleAudioProcessor& processor)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    const auto* hosted = xml != nullptr ? xml->getChildByName ("HostedPlugin") : nullptr;
    if (hosted == nullptr)
        return {};
    const auto* plugin = hosted->getChildByName ("PLUGIN");
    return { plugin != nullptr ? plugin->getStringAttribute ("file") : juce::String(), hosted->getStringAttribute ("filePath") };
}
} // namespace

// A synth picked whose module a file server has lent out: the window does
// not wait for the module; the load is refused at once with the reason every
// lent file gives.
TEST (HostedSynthModule, ALentModuleIsRefusedAtOnceWithItsReason)
{
    const auto folder = NoctavelleTestEnvironment::getRoot().getChildFile ("hosted-module").getNonexistentChildFile ("lent", "");
    ASSERT_TRUE (folder.createDirectory());
    const auto bundle = cachedCopyOfTestSynth (folder);
    ASSERT_TRUE (bundle.isDirectory());
    ASSERT_NE (readPluginCache (bundle.getFullPathName()), nullptr);
    CreatedEditorRig rig;
    const DefaultLookRecording recording;
    const auto& look = recording.look;

    const LeasedFile lent (moduleFileOfBundle (bundle.getFullPathName()), 3000);
    ASSERT_TRUE (lent.isLeased());
    rig.editor->startPluginLoad (bundle.getFullPathName());
    const auto said = "Failed to load plugin: \"" + bundle.getFileName() + "\" cannot be loaded: " + lentFileReason();
    expectLive (longestStallUntil ([&] { return look.boxes.contains (said); }, 2000), "the window waited for the module");
    EXPECT_TRUE (look.boxes.contains (said)) << look.boxes.joinIntoString (" / ");
    const auto refused = Clock::now();
    EXPECT_FALSE (lent.readerWaited (refused)) << "the window waited for the lent module";
    EXPECT_FALSE (rig.processor.pluginHost.isPluginLoaded());
    closeModals();
}

// A synth picked whose module lies on a share that stopped answering: the
// window stays live while the module is read, the synth is hosted once the
// share answers, and closing the editor and the processor meanwhile waits
// for nothing.
TEST (HostedSynthModule, AModuleOnAStalledShareLeavesTheWindowLiveAndItsCloseWaitsForNothing)
{
    using namespace std::chrono;
    for (const bool closeMeanwhile : { false, true })
    {
        SCOPED_TRACE (closeMeanwhile ? "closed while held" : "answered");
        StalledShare share;
        if (! share.isMounted())
            GTEST_SKIP() << share.whyNot();
        const auto bundle = cachedCopyOfTestSynth (share, closeMeanwhile ? "held" : "answered");
        ASSERT_NE (readPluginCache (bundle.getFullPathName()), nullptr);
        auto rig = std::make_unique<CreatedEditorRig>();
        rig->editor->startPluginLoad (bundle.getFullPathName());
        expectLive (longestStallUntil ([&] { return share.heldCount() >= 1; }, 4000), "the window waited for the module");
        ASSERT_GE (share.heldCount(), 1) << "the module was never read";
        expectLive (longestStallUntil ([] { return false; }, 300), "the window waited for the module");
        EXPECT_FALSE (rig->processor.pluginHost.isPluginLoaded());

        if (closeMeanwhile)
        {
            const auto closing = steady_clock::now();
            rig.reset();
            EXPECT_LT (duration_cast<milliseconds> (steady_clock::now() - closing).count(), 500.0 * sanitizerSlowdown);
            // The share goes only once the dropped pre-read has ended: a
            // module it had opened by then stays mapped, and its pages are
            // the share's.
            share.answerNow();
            EXPECT_TRUE (waitForWorkersToEnd ({ "Synth module", "Module release" })) << "the dropped pre-read never ended";
        }
        else
        {
            share.answerNow();
            EXPECT_TRUE (waitFor ([&] { return rig->processor.pluginHost.isPluginLoaded(); }));
            EXPECT_EQ (rig->processor.pluginHost.getPluginName(), "Noctest Synth");
        }
        EXPECT_FALSE (share.hadToAnswerForIt());
    }
}

// A synth load held by a silent share, a synth's first (its description not
// cached, so it is scanned) or a restored one: the window stays live, what
// the person does next wins over it, and when the share answers the held
// load is dropped.
TEST (HostedSynthModule, ALoadHeldByTheShareNeverOutranksWhatThePersonDidNext)
{
    using namespace std::chrono;
    enum class Then { pickAnother, cancel, builtInSynth, close };
    struct Case
    {
        const char* name;
        bool restored;
        Then then;
    };
    const Case cases[] = {
        { "first load, then another synth picked", false, Then::pickAnother },
        { "first load, then closed", false, Then::close },
        { "first load, then cancelled", false, Then::cancel },
        { "first load, then the built-in synth from the menu", false, Then::builtInSynth },
        { "restored, then another synth picked", true, Then::pickAnother },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        StalledShare share ((int) (8000 * sanitizerSlowdown));
        if (! share.isMounted())
            GTEST_SKIP() << share.whyNot();
        const auto folder = juce::String ("held-") + juce::String ((int) (&c - cases));
        const auto held = c.restored ? cachedCopyOfTestSynth (share, folder)
                                     : share.putFolder (folder + "/" + juce::File (testSynth).getFileName(), juce::File (testSynth));
        ASSERT_EQ (readPluginCache (held.getFullPathName()) != nullptr, c.restored);
        // The other synth is a first load too: its module is read and
        // scanned while the share holds the first.
        pluginCacheFile (otherSynth).deleteFile();

        getAppSettings().showSynthQuickStart = false;
        auto rig = std::make_unique<CreatedEditorRig>();
        rig->processor.prepareToPlay (48000.0, 256);
        SynthPage page { *rig };
        page.showBrowser();
        // From here on a failed load's box is recorded, not shown.
        const DefaultLookRecording recording;

        if (c.restored)
        {
            const auto state = heldsynth::stateHosting (*readPluginCache (held.getFullPathName()));
            rig->processor.setStateInformation (state.getData(), (int) state.getSize());
        }
        else
        {
            page.browseFor (held);
        }
        expectLive (longestStallUntil ([&] { return share.heldCount() >= 1; }, 4000), "the window waited for the module");
        ASSERT_GE (share.heldCount(), 1) << "the module was never read";
        EXPECT_FALSE (rig->processor.pluginHost.isPluginLoaded());
        if (! c.restored)
        {
            EXPECT_TRUE (page.browser().getCancelLoadButton().isShowing());
            EXPECT_TRUE (page.browser().getBrowseButton().isShowing());
        }

        if (c.then == Then::close)
        {
            const auto closing = steady_clock::now();
            rig.reset();
            EXPECT_LT (duration_cast<milliseconds> (steady_clock::now() - closing).count(), 500.0 * sanitizerSlowdown)
                << "the editor or the processor waited for the load";
            EXPECT_FALSE (share.hadToAnswerForIt());
            share.answerNow();
            EXPECT_TRUE (waitForWorkersToEnd ({ "Synth module", "Module release" })) << "the dropped load never ended";
            continue;
        }

        if (c.then == Then::pickAnother)
        {
            page.browseFor (juce::File (otherSynth));
            expectLive (longestStallUntil ([&] { return page.hosts ("Noctest Synth 2"); }, (int) (6000 * sanitizerSlowdown)),
                        "the window waited for the held load");
            EXPECT_TRUE (page.hosts ("Noctest Synth 2")) << "the newer pick waited for the held one";
            EXPECT_FALSE (share.hadToAnswerForIt()) << "the newer pick waited for the held one";
        }
        else if (c.then == Then::cancel)
        {
            page.click (page.browser().getCancelLoadButton());
            EXPECT_FALSE (page.browser().isLoading());
            EXPECT_TRUE (page.browser().getQuickScanButton().isShowing());
        }
        else
        {
            page.chooseFromSynthMenu ("Noctavelle Synth (WIP)");
            EXPECT_TRUE (waitFor ([&] { return rig->processor.output.builtInActive.load(); }));
            EXPECT_FALSE (page.browser().isLoading());
        }

        share.answerNow();
        // Whatever the held load would answer has arrived by then.
        EXPECT_TRUE (waitForWorkersToEnd ({ "Synth module", "Module release" })) << "the held load never ended";
        EXPECT_FALSE (recording.look.boxes.joinIntoString ("|").contains ("Failed to load plugin")) << recording.look.boxes.joinIntoString ("|");
        if (c.then == Then::pickAnother)
        {
            EXPECT_EQ (rig->processor.pluginHost.getPluginName(), "Noctest Synth 2");
            EXPECT_EQ (savedSynthOf (rig->processor), juce::StringArray (otherSynth, otherSynth)) << "the saved state names one synth";
            EXPECT_GT (peakOfBlocksWithAPreviewNote (rig->processor), 0.0f);
        }
        else
        {
            EXPECT_FALSE (rig->processor.pluginHost.isPluginLoaded()) << "the dropped load was hosted";
            EXPECT_FALSE (page.browser().isLoading());
        }
        EXPECT_FALSE (share.hadToAnswerForIt());
        rig.reset();
    }
}

// A synth picked through the synth menu while another is hosted: the hosted
// one keeps playing, with its state, until the new one is created, which
// then takes its place; Cancel on the loading card, or a load that fails,
// leaves it as it was, and the saved state names it. The hosted synth shows
// no editor of its own here, so its page keeps the browser and its menu.
TEST (HostedSynthModule, APickLeavesTheHostedSynthPlayingUntilItsSuccessorIsReady)
{
    enum class Then { cancel, shareAnswers, creationFails };
    const struct
    {
        const char* name;
        bool cached;
        Then then;
    } cases[] = {
        { "a known synth held, then Cancel", true, Then::cancel },
        { "a first load held, then Cancel", false, Then::cancel },
        { "a known synth held, then the share answers", true, Then::shareAnswers },
        { "a known synth whose module is gone", true, Then::creationFails },
    };
    const ScopedPluginSetting noEditor ("NOCTEST_NO_EDITOR", "1");
    getAppSettings().showSynthQuickStart = false;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        StalledShare share ((int) (8000 * sanitizerSlowdown));
        if (! share.isMounted())
            GTEST_SKIP() << share.whyNot();
        const auto folder = juce::String ("pick-") + juce::String ((int) (&c - cases));
        juce::File picked;
        if (c.then == Then::creationFails)
        {
            // The cache knows it; the module inside is gone.
            picked = NoctavelleTestEnvironment::getRoot().getChildFile (folder).getChildFile ("Gone Synth.vst3");
            ASSERT_TRUE (juce::File (testSynth).copyDirectoryTo (picked));
            ASSERT_TRUE (cacheAsTestSynth (picked).isDirectory());
            ASSERT_TRUE (moduleFileOfBundle (picked.getFullPathName()).deleteFile());
        }
        else
        {
            picked = c.cached ? cachedCopyOfTestSynth (share, folder)
                              : share.putFolder (folder + "/" + juce::File (testSynth).getFileName(), juce::File (testSynth));
        }
        ASSERT_EQ (readPluginCache (picked.getFullPathName()) != nullptr, c.cached);

        auto rig = std::make_unique<CreatedEditorRig>();
        rig->processor.prepareToPlay (48000.0, 256);
        auto& host = rig->processor.pluginHost;
        SynthPage page { *rig };
        page.showBrowser();
        // The synth the person has, with a parameter of theirs.
        page.browseFor (juce::File (otherSynth));
        ASSERT_TRUE (waitFor ([&] { return page.hosts ("Noctest Synth 2"); }));
        auto* had = host.getPluginInstance();
        had->getParameters()[1]->setValueNotifyingHost (0.9f);
        ASSERT_TRUE (page.browser().getBrowseButton().isShowing());
        const auto savedBefore = savedSynthOf (rig->processor);
        ASSERT_EQ (savedBefore, juce::StringArray (otherSynth, otherSynth));
        const DefaultLookRecording recording;

        page.browseFor (picked);
        if (c.then == Then::creationFails)
        {
            EXPECT_TRUE (waitFor ([&] { return recording.look.boxes.joinIntoString ("|").contains ("Failed to load plugin"); }));
        }
        else
        {
            ASSERT_TRUE (waitFor ([&] { return share.heldCount() >= 1; }, 4000)) << "the module was never read";
            EXPECT_TRUE (page.browser().isLoading());
            EXPECT_EQ (host.getPluginInstance(), had) << "the hosted synth went before its successor was ready";
            EXPECT_GT (peakOfBlocksWithAPreviewNote (rig->processor), 0.0f) << "the hosted synth stopped playing";
        }
        if (c.then == Then::cancel)
        {
            ASSERT_TRUE (page.browser().getCancelLoadButton().isShowing());
            page.click (page.browser().getCancelLoadButton());
            EXPECT_FALSE (page.browser().isLoading());
        }
        share.answerNow();
        if (c.then == Then::shareAnswers)
        {
            EXPECT_TRUE (waitFor ([&] { return page.hosts ("Noctest Synth"); }));
            EXPECT_EQ (savedSynthOf (rig->processor), juce::StringArray (picked.getFullPathName(), picked.getFullPathName()));
            EXPECT_GT (peakOfBlocksWithAPreviewNote (rig->processor), 0.0f);
        }
        else
        {
            EXPECT_TRUE (waitForWorkersToEnd ({ "Synth module", "Module release" })) << "the dropped load never ended";
            EXPECT_EQ (host.getPluginInstance(), had) << "the hosted synth was not left as it was";
            EXPECT_EQ (host.getPluginName(), "Noctest Synth 2");
            EXPECT_FLOAT_EQ (had->getParameters()[1]->getValue(), 0.9f);
            EXPECT_EQ (savedSynthOf (rig->processor), savedBefore) << "the saved state names another synth";
            EXPECT_GT (peakOfBlocksWithAPreviewNote (rig->processor), 0.0f);
            EXPECT_EQ (recording.look.boxes.joinIntoString ("|").contains ("Failed to load plugin"), c.then == Then::creationFails)
                << recording.look.boxes.joinIntoString ("|");
        }
        EXPECT_FALSE (share.hadToAnswerForIt());
        rig.reset();
    }
}

// A sketch opened, or a host's saved state, while a pick is held by a silent
// share: the restore supersedes the pick and its loading card goes; the
// restored synth's editor takes the page, with no browser over it, and the
// pick, when the share answers, changes nothing.
TEST (HostedSynthModule, ARestoreOverAHeldPickTakesItsLoadingCardDown)
{
    const auto restoredDescription = heldsynth::cachedDescription (juce::File (otherSynth), juce::File (otherSynth));
    ASSERT_EQ (restoredDescription.name, "Noctest Synth 2");
    const auto state = heldsynth::stateHosting (restoredDescription);
    const auto sketch = NoctavelleTestEnvironment::getRoot().getChildFile ("restore-over-pick").getChildFile ("With Synth Two.nv");
    sketch.getParentDirectory().createDirectory();
    ASSERT_TRUE (sketch.replaceWithData (state.getData(), state.getSize()));
    getAppSettings().showSynthQuickStart = false;

    const struct
    {
        const char* name;
        std::function<void (CreatedEditorRig&)> restore;
    } rows[] = {
        { "FILE > Open Sketch",
          [&] (CreatedEditorRig& rig)
          {
              const auto at = rig.editor->getLocalArea (&rig.editor->fileButton, rig.editor->fileButton.getLocalBounds()).getCentre().toFloat();
              rig.mouse->click (at.x, at.y);
              ASSERT_TRUE (waitFor ([] { return openmenus::itemTexts().contains ("Open Sketch (.nv)..."); }, 2000));
              ASSERT_TRUE (openmenus::choose ("Open Sketch (.nv)..."));
              auto dialog = ChooserDialog::waitForOne();
              ASSERT_NE (dialog.browser, nullptr);
              dialog.choose (sketch, "Open");
          } },
        { "the host's saved state",
          [&] (CreatedEditorRig& rig) { rig.processor.setStateInformation (state.getData(), (int) state.getSize()); } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        StalledShare share ((int) (8000 * sanitizerSlowdown));
        if (! share.isMounted())
            GTEST_SKIP() << share.whyNot();
        const auto folder = juce::String ("restore-over-") + juce::String ((int) (&row - rows));
        const auto held = share.putFolder (folder + "/" + juce::File (testSynth).getFileName(), juce::File (testSynth));

        auto rig = std::make_unique<CreatedEditorRig>();
        rig->processor.prepareToPlay (48000.0, 256);
        SynthPage page { *rig };
        page.showBrowser();
        const DefaultLookRecording recording;
        page.browseFor (held);
        ASSERT_TRUE (waitFor ([&] { return share.heldCount() >= 1; }, 4000)) << "the module was never read";
        ASSERT_TRUE (page.browser().isLoading());

        ASSERT_NO_FATAL_FAILURE (row.restore (*rig));
        ASSERT_TRUE (waitFor ([&] { return rig->processor.pluginHost.getPluginName() == "Noctest Synth 2" && page.browser().getPluginWindow() != nullptr; }));
        EXPECT_FALSE (page.browser().isLoading()) << "the superseded pick's card stayed up";
        EXPECT_FALSE (page.browser().getCancelLoadButton().isShowing());
        EXPECT_FALSE (page.browser().getQuickScanButton().isShowing()) << "the browser shows over the restored synth";
        EXPECT_FALSE (page.browser().getPanel (0).isShowing()) << "the browser shows over the restored synth";

        share.answerNow();
        EXPECT_TRUE (waitForWorkersToEnd ({ "Synth module", "Module release" })) << "the held pick never ended";
        EXPECT_EQ (rig->processor.pluginHost.getPluginName(), "Noctest Synth 2");
        EXPECT_EQ (savedSynthOf (rig->processor), juce::StringArray (otherSynth, otherSynth));
        EXPECT_FALSE (recording.look.boxes.joinIntoString ("|").contains ("Failed to load plugin")) << recording.look.boxes.joinIntoString ("|");
        EXPECT_FALSE (share.hadToAnswerForIt());
        rig.reset();
    }
}
