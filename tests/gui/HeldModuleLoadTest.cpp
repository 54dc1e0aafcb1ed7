#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include <dlfcn.h>

#include "gui/CreatedEditorRig.h"
#include "gui/FindChild.h"
#include "gui/ModalWindows.h"
#include "gui/OpenMenus.h"
#include "gui/StandInDesktopChooser.h"
#include "generators/LfoPresetFiles.h"
#include "gui/generators/LFODialog.h"
#include "hosting/ModulePreloads.h"
#include "support/ImageBytes.h"
#include "support/SanitizerSlowdown.h"
#include "support/StalledShare.h"
#include "support/TestBundles.h"
#include "support/TestEnvironment.h"
#include "support/ThreadsNamed.h"
#include "support/WorkersEnded.h"

// A module whose load a share that stopped answering holds in a page fault:
// the loading thread holds the dynamic linker's lock all that time, and
// every thread that starts meanwhile waits for that lock. A person's next
// pick, through the editor the processor creates and the desktop's chooser,
// is read and answered while the load is still held.

namespace
{
using Clock = std::chrono::steady_clock;

// A thread of the test opening the test instrument's module in a copy of
// its bundle on the share, as a synth's first load opens it; it ends once
// the share answers.
class HeldModuleLoad
{
public:
    explicit HeldModuleLoad (StalledShare& s) : share (s)
    {
        const auto original = bundleOfBinary (NOCTEST_SYNTH_BINARY);
        bundle = share.putFolder ("held/" + original.getFileName(), original).getFullPathName();
        loader = std::thread ([this, module = moduleFileOfBundle (bundle).getFullPathName().toStdString()] {
            handle = ::dlopen (module.c_str(), RTLD_NOW | RTLD_LOCAL);
            ended = true;
        });
    }

    ~HeldModuleLoad()
    {
        share.answerNow();
        loader.join();
        // The module stays mapped until the process ends: every page of it
        // is read in, as the program's preload does, before the share goes.
        preloadModule (bundle, [] { return false; });
        if (handle != nullptr)
            ::dlclose (handle);
    }

    bool isHeld() const { return share.heldCount() >= 1 && ! ended; }

private:
    StalledShare& share;
    juce::String bundle;
    std::thread loader;
    void* handle = nullptr;
    std::atomic<bool> ended { false };
};

struct PickRig : CreatedEditorRig
{
    ~PickRig() { closeModals(); }

    // FILE and the item, or the LFO dialog's Import Waveform, as a person
    // clicks them.
    void open (const juce::String& button, const juce::String& item)
    {
        if (button == "LFO")
            return clickOn (roll().lfoDialogs.getDialog()->importButton);
        const auto at = editor->getLocalArea (&editor->fileButton, editor->fileButton.getLocalBounds()).getCentre().toFloat();
        mouse->click (at.x, at.y);
        ASSERT_TRUE (waitFor ([&item] { return openmenus::itemTexts().contains (item); }, 2000)) << item;
        ASSERT_TRUE (openmenus::choose (item)) << item;
    }

    // "New Synth", then "Switch": the synth browser, whose "Browse..." opens
    // the synth menu.
    void showSynthBrowser()
    {
        if (editor->activeTab != NoctavelleAudioProcessorEditor::soundSourceTab)
            clickOn (editor->synthTabButton);
        ASSERT_TRUE (waitFor ([this] { return editor->paramMappingStrip.newSynthButton.isShowing(); }, 2000));
        clickOn (editor->paramMappingStrip.newSynthButton);
        ASSERT_TRUE (waitFor ([] { return topModal() != nullptr; }, 2000));
        auto* button = findChild<juce::TextButton> (*topModal(), [] (juce::TextButton& b) { return b.getButtonText() == "Switch"; });
        ASSERT_NE (button, nullptr);
        clickInItsWindow (*button);
        ASSERT_TRUE (waitFor ([this] { return topModal() == nullptr && editor->synthBrowser.getBrowseButton().isShowing(); }, 2000));
    }

    // The synth menu's "Browse for VST3...", answered by the desktop's chooser.
    void pickSynth (const juce::File& bundle)
    {
        StandInDesktopChooser desktop ("zenity");
        desktop.answer (bundle);
        clickOn (editor->synthBrowser.getBrowseButton());
        ASSERT_TRUE (waitFor ([] { return openmenus::itemTexts().contains ("Browse for VST3..."); }, 2000));
        ASSERT_TRUE (openmenus::choose ("Browse for VST3..."));
        ASSERT_TRUE (waitFor ([&desktop] { return ! desktop.takeArguments().isEmpty(); }, 4000)) << "the chooser never ran";
        ASSERT_TRUE (desktop.waitUntilAnswered ((int) (4000 * sanitizerSlowdown)));
    }

    // The LFO dialog over a note with a pitch curve.
    LFODialog* openLfoDialog()
    {
        const auto id = addNote (60, 1.0, 4.0);
        PitchPoint start, end;
        end.t = 1.0;
        storeEdit (processor.noteStore).setPitchPoints (id, { start, end });
        roll().refreshFromStore();
        return CreatedEditorRig::openLfoDialog();
    }
};

// Runs the message loop until `condition` holds or `timeoutMs` passed; the
// longest the message thread went between two looks at it, in ms.
double longestStallUntil (const std::function<bool()>& condition, int timeoutMs)
{
    auto last = Clock::now();
    double longest = 0.0;
    waitFor (
        [&] {
            const auto now = Clock::now();
            longest = std::max (longest, std::chrono::duration<double, std::milli> (now - last).count());
            last = now;
            return condition();
        },
        timeoutMs);
    return longest;
}
} // namespace

TEST (HeldModuleLoad, APickIsReadAndAnsweredWhileAnotherModulesLoadIsHeld)
{
    // It answers by itself only well after every pick was judged.
    StalledShare share ((int) (10000 * sanitizerSlowdown));
    if (! share.isMounted())
        GTEST_SKIP() << share.whyNot();
    const auto folder = NoctavelleTestEnvironment::getRoot().getChildFile ("held-module-load");
    folder.createDirectory();
    const auto picture = folder.getChildFile ("picture.bmp");
    const auto bmp = imageBytes::bmp (3, 2, 24);
    ASSERT_TRUE (picture.replaceWithData (bmp.data(), bmp.size()));
    const auto wave = folder.getChildFile ("wave.nvwav");
    std::vector<PitchPoint> shape (5);
    for (size_t i = 0; i < shape.size(); ++i)
        shape[i].t = (double) i / 4.0;
    ASSERT_TRUE (writeWaveformFile (wave, shape));

    PickRig rig;
    const auto& overlay = rig.roll().model.imageOverlay;
    const auto* lfo = rig.openLfoDialog();
    ASSERT_NE (lfo, nullptr);
    const struct
    {
        const char* button;
        const char* item;
        juce::File answer;
        std::function<bool()> tookTheAnswer;
    } picks[] = {
        { "LFO", "Import Waveform", wave, [&] { return lfo->shapeCanvas.getPoints().size() == shape.size(); } },
        { "FILE", "Import Image...", picture, [&] { return overlay.image.getWidth() == 3; } },
    };

    const HeldModuleLoad load (share);
    ASSERT_TRUE (waitFor ([&] { return load.isHeld(); }, 4000)) << "the module's load was never held";
    for (const auto& pick : picks)
    {
        SCOPED_TRACE (pick.button + juce::String (" ") + pick.item);
        StandInDesktopChooser desktop ("zenity");
        desktop.answer (pick.answer);
        rig.open (pick.button, pick.item);
        EXPECT_LT (longestStallUntil (pick.tookTheAnswer, (int) (4000 * sanitizerSlowdown)), 1000.0 * sanitizerSlowdown)
            << "the window waited for the module's load";
        EXPECT_TRUE (pick.tookTheAnswer());
        EXPECT_TRUE (load.isHeld()) << "answered only once the share answered";
    }
}

// Synths picked one after another while another module's load is held: the
// module work of each waits for the loader, on workers of its own, and a
// picture or a sketch picked next is read and answered at once.
TEST (HeldModuleLoad, PicksOfSynthsLeaveTheFileReadsTheirWorkersWhileAnotherModulesLoadIsHeld)
{
    StalledShare share ((int) (10000 * sanitizerSlowdown));
    if (! share.isMounted())
        GTEST_SKIP() << share.whyNot();
    const auto folder = NoctavelleTestEnvironment::getRoot().getChildFile ("held-module-picks");
    folder.createDirectory();
    const auto picture = folder.getChildFile ("picture.bmp");
    const auto bmp = imageBytes::bmp (3, 2, 24);
    ASSERT_TRUE (picture.replaceWithData (bmp.data(), bmp.size()));
    const auto sketch = folder.getChildFile ("three notes.nv");
    {
        NoctavelleAudioProcessor maker;
        for (const int pitch : { 60, 64, 67 })
            storeEdit (maker.noteStore).createNote (pitch, 0.0, 1.0);
        juce::MemoryBlock state;
        maker.getStateInformation (state);
        ASSERT_TRUE (sketch.replaceWithData (state.getData(), state.getSize()));
    }

    getAppSettings().showSynthQuickStart = false;
    PickRig rig;
    ASSERT_NO_FATAL_FAILURE (rig.showSynthBrowser());
    const auto& overlay = rig.roll().model.imageOverlay;
    const struct
    {
        const char* item;
        juce::File answer;
        std::function<bool()> tookTheAnswer;
    } picks[] = {
        { "Import Image...", picture, [&] { return overlay.image.getWidth() == 3; } },
        { "Open Sketch (.nv)...", sketch, [&] { return rig.processor.noteStore.copyNotes().size() == 3; } },
    };

    const HeldModuleLoad load (share);
    ASSERT_TRUE (waitFor ([&] { return load.isHeld(); }, 4000)) << "the module's load was never held";
    // Synths are picked until the workers of one pool or the other are all
    // taken (no more are started while the loader is held): each pick's
    // module work waits for the loader on the worker it took. Each pick is
    // a module of its own (a copy of a bundle is another module), as a
    // person's synths are.
    std::vector<juce::File> synths { bundleOfBinary (NOCTEST_SYNTH_BINARY), bundleOfBinary (NOCTEST_SYNTH_TWO_BINARY) };
    int picked = 0;
    while (threadsNamed ("Ready worker") > 0 && threadsNamed ("Module spare") > 0)
    {
        ASSERT_LT (picked, 8) << "workers were started while the loader was held";
        if (picked == (int) synths.size())
        {
            synths.push_back (folder.getChildFile ("copy " + juce::String (picked)).getChildFile (synths[0].getFileName()));
            ASSERT_TRUE (synths[0].copyDirectoryTo (synths.back()));
        }
        ASSERT_NO_FATAL_FAILURE (rig.pickSynth (synths[(size_t) picked]));
        ++picked;
        EXPECT_TRUE (rig.editor->synthBrowser.isLoading());
        ASSERT_TRUE (waitFor ([picked] { return threadsNamed ("Synth module") == picked; }, 4000));
    }
    EXPECT_GE (picked, 3) << "module workers were not ready ahead of need";
    for (const auto& pick : picks)
    {
        SCOPED_TRACE (pick.item);
        StandInDesktopChooser desktop ("zenity");
        desktop.answer (pick.answer);
        rig.open ("FILE", pick.item);
        EXPECT_LT (longestStallUntil (pick.tookTheAnswer, (int) (4000 * sanitizerSlowdown)), 1000.0 * sanitizerSlowdown)
            << "the window waited for the module's load";
        EXPECT_TRUE (pick.tookTheAnswer()) << "the read waited for the synths' module work";
        EXPECT_TRUE (load.isHeld()) << "answered only once the share answered";
    }
    // The picks' module work goes on once the share answers; it ends before
    // the editor and the processor go.
    share.answerNow();
    EXPECT_TRUE (waitForWorkersToEnd ({ "Synth module", "Module release" }));
}
