#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <sstream>

#include <juce_audio_processors/juce_audio_processors.h>

#include "gui/CreatedEditorRig.h"
#include "gui/ModalWindows.h"
#include "gui/RecordingLook.h"
#include "gui/WaitFor.h"
#include "hosting/ModulePreloads.h"
#include "hosting/PluginDescriptionCache.h"
#include "platform/RegularFile.h"
#include "support/LeasedFile.h"
#include "support/SanitizerSlowdown.h"
#include "support/StalledShare.h"
#include "support/TestBundles.h"
#include "support/TestEnvironment.h"

namespace
{
using Clock = std::chrono::steady_clock;

const juce::String testSynth = bundleOfBinary (NOCTEST_SYNTH_BINARY).getFullPathName();

// A copy of the test instrument's bundle in `folder`, under a path no
// earlier load opened (a module once opened stays open), whose description
// the cache knows: its next load is a synth's first load after a scan.
juce::File cacheAsTestSynth (const juce::File& copy)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, testSynth);
    if (found.isEmpty())
        return {};
    auto description = *found.getFirst();
    description.fileOrIdentifier = copy.getFullPathName();
    writePluginCache (copy.getFullPathName(), description);
    return copy;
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

// The module pre-reads still running, any host's, by the name each gives
// its thread.
int moduleReaders()
{
    int count = 0;
    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
        if (task.getChildFile ("comm").loadFileAsString().trim() == "Synth module")
            ++count;
    return count;
}

// How long this thread has run or stood ready for a core, in ms, by the
// kernel's count.
double runningOrReadyMs()
{
    std::istringstream times (juce::File ("/proc/thread-self/schedstat").loadFileAsString().toStdString());
    double running = 0.0, ready = 0.0;
    times >> running >> ready;
    return (running + ready) / 1.0e6;
}

// Runs the message loop until `condition` holds or `timeoutMs` passed; the
// longest the message thread slept between two looks at it, in ms: how long
// the window did not answer because it waited. A window that waits for the
// module sleeps in its read; a paint that a sanitizer or a busy machine makes
// slow runs, or stands ready, all that time, and counts for nothing here.
double longestStallUntil (const std::function<bool()>& condition, int timeoutMs)
{
    auto last = Clock::now();
    auto lastBusy = runningOrReadyMs();
    double longest = 0.0;
    waitFor (
        [&] {
            const auto now = Clock::now();
            const auto busy = runningOrReadyMs();
            const auto slept = std::chrono::duration<double, std::milli> (now - last).count() - (busy - lastBusy);
            longest = std::max (longest, slept);
            last = now;
            lastBusy = busy;
            return condition();
        },
        timeoutMs);
    return longest;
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
    EXPECT_LT (longestStallUntil ([&] { return look.boxes.contains (said); }, 2000), 1000.0 * sanitizerSlowdown) << "the window waited for the module";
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
        EXPECT_LT (longestStallUntil ([&] { return share.heldCount() >= 1; }, 4000), 1000.0 * sanitizerSlowdown) << "the window waited for the module";
        ASSERT_GE (share.heldCount(), 1) << "the module was never read";
        EXPECT_LT (longestStallUntil ([] { return false; }, 300), 1000.0 * sanitizerSlowdown) << "the window waited for the module";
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
            EXPECT_TRUE (waitFor ([] { return moduleReaders() == 0; })) << "the dropped pre-read never ended";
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
