#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>
// After the modules it uses, which it does not include itself.
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include "editor/NoctavelleAudioProcessorEditor.h"
#include "gui/CreatedEditorRig.h"
#include "gui/DisplayInput.h"
#include "gui/FindChild.h"
#include "gui/ModalWindows.h"
#include "gui/OpenMenus.h"
#include "gui/StandInDesktopChooser.h"
#include "gui/StandaloneEditorRig.h"
#include "gui/StandaloneProgram.h"
#include "gui/WaitFor.h"
#include "hosting/ModulePreloads.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "settings/AppSettings.h"
#include "support/HeldSynthBundles.h"
#include "support/SanitizerSlowdown.h"
#include "support/StalledShare.h"
#include "support/TestEnvironment.h"

// The standalone program, started as a person starts it, closed by a click
// on its window's close button while a synth's load waits in the dynamic
// linker (its module on a share that went silent right after it was read
// through): it ends within moments, while the share is still silent, and
// what it keeps is on disk.

namespace
{
using Clock = std::chrono::steady_clock;

// Where both windows below ask to be put: the program's menus and boxes
// then open at the same places on the screen.
const juce::Point<int> windowPlace { 60, 40 };

// How long a look stays on the screen before it counts as what the window
// shows there.
constexpr juce::uint32 steadyMs = 300;

// A place to click and what the screen shows around it, pointer and all,
// when the program is ready for the click; or, not clicked, what the screen
// shows there while the pointer stays where the last click left it.
struct Step
{
    juce::Point<int> at;
    screen::Patch look;
    bool clicked = true;
};

// What the screen shows around `at` once it has stayed the same for a while.
screen::Patch steadyLookAt (juce::Point<int> at)
{
    screen::Patch last;
    auto steadySince = juce::Time::getMillisecondCounter();
    waitFor ([&] {
        auto now = screen::patchAround (at);
        if (! screen::alike (now, last))
            steadySince = juce::Time::getMillisecondCounter();
        last = std::move (now);
        return juce::Time::getMillisecondCounter() - steadySince >= steadyMs;
    });
    return last;
}

// The program's window as its application makes it (the processor made as
// the standalone's, the editor from createEditor, the framework's settings
// in a file), in this process and with the same settings as the program the
// test starts: where this one shows a control, that one shows the same. The
// steps of a person's way through the window are taken from it, by clicks
// on the display, before the program starts.
struct TwinWindow
{
    explicit TwinWindow (DisplayInput& in) : input (in), settings (settingsFile(), juce::PropertiesFile::Options())
    {
        getAppSettings().showSynthQuickStart = false;
        getAppSettings().showModeOnboarding = false;
        settings.setValue ("windowX", windowPlace.x);
        settings.setValue ("windowY", windowPlace.y);
        const auto background = juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
        window = std::make_unique<juce::StandaloneFilterWindow> ("Noctavelle", background, &settings, false);
        window->setVisible (true);
        auto* processor = window->getAudioProcessor();
        editor = processor != nullptr ? dynamic_cast<NoctavelleAudioProcessorEditor*> (processor->getActiveEditor()) : nullptr;
    }

    ~TwinWindow()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        closeModals();
        window.reset();
        // The framework leaves its record of the wrapper that made the
        // processor behind; the other tests run as no wrapper.
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Undefined;
    }

    static juce::File settingsFile()
    {
        return NoctavelleTestEnvironment::getRoot().getChildFile ("twin-window").getNonexistentChildFile ("Noctavelle", ".settings");
    }

    // The pointer over a control, once the control has heard it come and the
    // window has shown what it shows under it for a while: on a busy machine
    // two equal looks in a row can both be the look from before the pointer
    // came, which the program, once it answers the move, never shows again.
    Step stepOn (juce::Component& c)
    {
        const auto at = c.getScreenBounds().getCentre();
        input.movePointer (at);
        waitFor ([&] { return c.isMouseOver (true); });
        return { at, steadyLookAt (at) };
    }

    Step take (const Step& step)
    {
        input.movePointer (step.at);
        input.clickButton (1);
        return step;
    }

    juce::TextButton* optionsButton()
    {
        return findChild<juce::TextButton> (*window, [] (juce::TextButton& b) { return b.getButtonText() == "Options"; });
    }

    // An item of an open menu, by its text.
    static juce::Component* menuItem (const juce::String& text)
    {
        juce::Component* found = nullptr;
        openmenus::forEachOpenMenu ([&] (juce::Component& menu) {
            openmenus::forEachItem (menu, [&] (juce::AccessibilityHandler& h) {
                if (found == nullptr && h.getTitle() == text)
                    found = &h.getComponent();
            });
        });
        return found;
    }

    // The steps to an item of a menu a button opens: the button, the menu
    // shown (the item, the pointer still on the button), the item. A menu
    // with no place of its own (the window's Options) opens where the
    // pointer is when the program answers the click, which on a busy machine
    // is late: a pointer gone ahead to the item would open it there.
    std::vector<Step> stepsToMenuItem (juce::Component& button, const juce::String& item)
    {
        auto onButton = take (stepOn (button));
        if (! waitFor ([&] { return menuItem (item) != nullptr; }))
            return {};
        const auto itemAt = menuItem (item)->getScreenBounds().getCentre();
        const Step shown { itemAt, steadyLookAt (itemAt), false };
        auto onItem = stepOn (*menuItem (item));
        juce::PopupMenu::dismissAllActiveMenus();
        waitFor ([] { return openPopupMenus() == 0; });
        return { onButton, shown, onItem };
    }

    DisplayInput& input;
    juce::PropertiesFile settings;
    std::unique_ptr<juce::StandaloneFilterWindow> window;
    NoctavelleAudioProcessorEditor* editor = nullptr;
};

// What a person does in the program's window, taken from the twin window.
struct Ways
{
    juce::Point<int> origin;
    Step close;
    std::vector<Step> resetToDefaultState, loadASavedState, browseForASynth;
};

Ways waysThroughTheWindow (DisplayInput& input)
{
    TwinWindow twin (input);
    Ways ways;
    if (twin.editor == nullptr || twin.optionsButton() == nullptr || twin.window->getPeer() == nullptr)
        return ways;
    // Placed by the display, within its bounds, as the program's will be.
    ways.origin = screen::originOf ((unsigned long) (juce::pointer_sized_uint) twin.window->getPeer()->getNativeHandle());
    ways.close = twin.stepOn (*twin.window->getCloseButton());
    ways.resetToDefaultState = twin.stepsToMenuItem (*twin.optionsButton(), "Reset to default state");
    ways.loadASavedState = twin.stepsToMenuItem (*twin.optionsButton(), "Load a saved state...");

    // SYNTH, "New Synth", "Switch", "Browse..." and its "Browse for VST3...".
    auto& editor = *twin.editor;
    auto& steps = ways.browseForASynth;
    steps.push_back (twin.take (twin.stepOn (editor.synthTabButton)));
    if (! waitFor ([&] { return editor.paramMappingStrip.newSynthButton.isShowing(); }))
        return ways;
    steps.push_back (twin.take (twin.stepOn (editor.paramMappingStrip.newSynthButton)));
    juce::TextButton* switchButton = nullptr;
    waitFor ([&] {
        auto* box = topModal();
        switchButton = box == nullptr ? nullptr
                                      : findChild<juce::TextButton> (*box, [] (juce::TextButton& b) { return b.getButtonText() == "Switch"; });
        return switchButton != nullptr;
    });
    if (switchButton == nullptr)
        return ways;
    steps.push_back (twin.take (twin.stepOn (*switchButton)));
    if (! waitFor ([&] { return editor.synthBrowser.getBrowseButton().isShowing(); }))
        return ways;
    for (auto& step : twin.stepsToMenuItem (editor.synthBrowser.getBrowseButton(), "Browse for VST3..."))
        steps.push_back (step);
    return ways;
}

// The program's home: its own settings, the framework's settings file with
// the window's place (and a saved sketch), and the synths' descriptions the
// test's own scans recorded.
struct ProgramHome
{
    explicit ProgramHome (const juce::String& name)
        : folder (NoctavelleTestEnvironment::getRoot().getChildFile ("standalone-homes").getNonexistentChildFile (name, ""))
    {
        appFolder().createDirectory();
        appFolder().getChildFile ("settings.json").replaceWithText (R"({"showSynthQuickStart": false, "showModeOnboarding": false})");
        auto settings = frameworkSettings();
        settings->setValue ("windowX", windowPlace.x);
        settings->setValue ("windowY", windowPlace.y);
        settings->save();
    }

    juce::File appFolder() const { return folder.getChildFile (".config/Noctavelle"); }
    juce::File frameworkSettingsFile() const { return folder.getChildFile (".config/Noctavelle.settings"); }
    std::unique_ptr<juce::PropertiesFile> frameworkSettings() const
    {
        return std::make_unique<juce::PropertiesFile> (frameworkSettingsFile(), juce::PropertiesFile::Options());
    }

    // A sketch saved by another run, marked so that the program's own save
    // of it tells apart.
    void startWith (const juce::MemoryBlock& state)
    {
        auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
        xml->setAttribute ("savedByTheTest", 1);
        juce::MemoryBlock marked;
        juce::AudioProcessor::copyXmlToBinary (*xml, marked);
        auto settings = frameworkSettings();
        settings->setValue ("filterState", marked.toBase64Encoding());
        settings->save();
    }

    // The description the test recorded for `bundle`, known to the program too.
    void knows (const juce::File& bundle)
    {
        const auto recorded = pluginCacheFile (bundle.getFullPathName());
        const auto copy = appFolder().getChildFile ("plugin_cache").getChildFile (recorded.getFileName());
        copy.getParentDirectory().createDirectory();
        recorded.copyFileTo (copy);
    }

    juce::File folder;
};

// The program on the display: started, its window shown where the twin's
// was, and driven by the steps taken from the twin.
struct RunningProgram
{
    RunningProgram (DisplayInput& in, const ProgramHome& home) : input (in), program (home.folder) {}

    // Shown where the display put the twin's window.
    bool shown (juce::Point<int> twinsOrigin)
    {
        return waitFor ([this] { return program.mainWindow() != 0; }, 20000)
               && screen::originOf (program.mainWindow()) == twinsOrigin;
    }

    // Waits until the screen shows what the twin showed there, steadily
    // (a menu takes no click in its first quarter of a second, nor one made
    // while a scan's answer puts it up again), then clicks.
    // The pointer is moved there again now and then: a window that was
    // busy (its content made again) learns where it is only from a move.
    bool take (const Step& step)
    {
        if (! step.clicked)
            return waitFor ([&] { return screen::alike (steadyLookAt (step.at), step.look); }, 10000);
        input.movePointer (step.at);
        auto shownSince = juce::Time::getMillisecondCounter(), movedAt = shownSince;
        bool shown = false;
        const auto steadilyShown = [&] {
            const auto now = juce::Time::getMillisecondCounter();
            if (! screen::alike (screen::patchAround (step.at), step.look))
            {
                shown = false;
                if (now - movedAt > 500)
                {
                    input.movePointer (step.at + juce::Point<int> (1, 1));
                    input.movePointer (step.at);
                    movedAt = now;
                }
            }
            else if (! std::exchange (shown, true))
            {
                shownSince = now;
            }
            return shown && now - shownSince >= steadyMs;
        };
        if (! waitFor (steadilyShown, 10000))
            return false;
        input.clickButton (1);
        return true;
    }

    bool takeAll (const std::vector<Step>& steps)
    {
        for (const auto& step : steps)
            if (! take (step))
                return false;
        return ! steps.empty();
    }

    DisplayInput& input;
    StandaloneProgram program;
};
// The program's own preload of a synth's module on the share, on a thread
// of the test: it reads the module through, then waits in the dynamic
// linker, holding its lock, until the share answers.
struct HeldPreload
{
    HeldPreload (StalledShare& s, const juce::File& bundle) : share (s)
    {
        thread = std::thread ([this, path = bundle.getFullPathName()] { module = preloadModule (path, [] { return false; }); });
    }

    ~HeldPreload()
    {
        share.answerNow();
        thread.join();
    }

    StalledShare& share;
    PreloadedModule module;
    std::thread thread;
};
} // namespace

// The standalone program's editor goes at the program's end and when the
// processor is made again (Options > "Reset to default state"): with a
// synth's load held, it goes at once, game-controller support and all.
TEST (StandaloneCloseDuringAHeldLoad, TheStandalonesEditorGoesWithoutWaitingForTheLoad)
{
    StalledShare share ((int) (10000 * sanitizerSlowdown));
    if (! share.isMounted())
        GTEST_SKIP() << share.whyNot();
    auto rig = std::make_unique<StandaloneEditorRig>();
    ASSERT_TRUE (rig->editor->gamepadLink.isReading());

    const HeldPreload load (share, heldsynth::onTheShare (share, "editor"));
    ASSERT_TRUE (waitFor ([&] { return share.heldCount() >= 1; })) << "the module's load was never held";
    const auto start = Clock::now();
    rig->editor.reset();
    const auto tookMs = std::chrono::duration<double, std::milli> (Clock::now() - start).count();
    EXPECT_LT (tookMs, 500.0 * sanitizerSlowdown) << "the editor's end waited for the load";
    EXPECT_FALSE (share.hasAnswered());
    rig.reset();
}

TEST (StandaloneCloseDuringAHeldLoad, TheCloseButtonEndsTheProgramAtOnceWithWhatItKeepsOnDisk)
{
    enum class Way { restoredAtStart, pickedFresh, afterAReset };
    using heldsynth::HeldIn;
    const struct
    {
        const char* name;
        Way way;
        HeldIn heldIn;
    } cases[] = {
        { "a synth restored at start", Way::restoredAtStart, HeldIn::pageFault },
        { "a synth picked fresh", Way::pickedFresh, HeldIn::pageFault },
        { "a synth restored after Reset to default state and another hosted", Way::afterAReset, HeldIn::pageFault },
        { "a synth restored at start, its load held in the open of its module", Way::restoredAtStart, HeldIn::open },
    };
    const auto boundMs = 3000.0 * sanitizerSlowdown;
    if (const auto why = StandaloneProgram::whyItCannotRunApart(); why.isNotEmpty())
        GTEST_SKIP() << why;

    DisplayInput input;
    ASSERT_TRUE (input.isAvailable());
    const auto ways = waysThroughTheWindow (input);
    ASSERT_EQ (ways.browseForASynth.size(), 6u) << "the twin window's way to the synth chooser was not found";
    ASSERT_EQ (ways.resetToDefaultState.size(), 3u);
    ASSERT_EQ (ways.loadASavedState.size(), 3u);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The test answers the share itself; this only ends a stuck run.
        StalledShare share (60000);
        if (! share.isMounted())
            GTEST_SKIP() << share.whyNot();
        const auto index = juce::String ((int) (&c - cases));
        const auto held = heldsynth::onTheShare (share, "standalone-" + index, c.heldIn);
        const auto heldDescription = heldsynth::cachedDescription (held);
        ASSERT_TRUE (heldDescription.name.isNotEmpty());
        ProgramHome home ("case-" + index);
        // Picked fresh, the synth is scanned: its description is not known.
        if (c.way != Way::pickedFresh)
            home.knows (held);
        StandInDesktopChooser desktop ("zenity");
        const auto heldState = home.folder.getChildFile ("held synth.noctavelle-state");
        const auto stateOfHeld = heldsynth::stateHosting (heldDescription);
        heldState.replaceWithData (stateOfHeld.getData(), stateOfHeld.getSize());

        if (c.way == Way::restoredAtStart)
            home.startWith (stateOfHeld);
        else if (c.way == Way::pickedFresh)
            desktop.answer (held);

        RunningProgram running (input, home);
        ASSERT_TRUE (running.program.started());
        ASSERT_TRUE (running.shown (ways.origin)) << "no window where the twin's was\n" << running.program.output();

        if (c.way == Way::pickedFresh)
        {
            ASSERT_TRUE (running.takeAll (ways.browseForASynth)) << "the way to the synth chooser was not there";
        }
        else if (c.way == Way::afterAReset)
        {
            const auto first = heldsynth::inTheTestRoot ("standalone-first-" + index);
            const auto firstState = home.folder.getChildFile ("first synth.noctavelle-state");
            const auto state = heldsynth::stateHosting (heldsynth::cachedDescription (first));
            firstState.replaceWithData (state.getData(), state.getSize());
            home.knows (first);

            ASSERT_TRUE (running.takeAll (ways.resetToDefaultState));
            desktop.answer (firstState);
            ASSERT_TRUE (running.takeAll (ways.loadASavedState));
            ASSERT_TRUE (waitFor ([&] { return running.program.maps (first.getFullPathName()); }, 20000))
                << "the first synth was never hosted";
            desktop.answer (heldState);
            ASSERT_TRUE (running.takeAll (ways.loadASavedState));
        }
        ASSERT_TRUE (waitFor ([&] { return share.heldCount() >= 1; }, 20000)) << "the synth's load was never held";

        ASSERT_TRUE (running.take (ways.close));
        const auto start = Clock::now();
        // Held in the open of its module, the load's thread waits in a
        // request of the share's that no signal ends, and the process stays
        // until the share answers: it is what the person sees and what a new
        // start needs (the display, the audio device, the clip port) that
        // the close lets go of at once.
        const bool lingers = c.heldIn == HeldIn::open;
        auto ended = lingers ? std::optional<int>() : running.program.waitForEnd ((int) (boundMs / sanitizerSlowdown));
        const bool letGo = waitFor ([&] { return running.program.mainWindow() == 0 && running.program.descriptorsHeld() == 0; },
                                    (int) (boundMs / sanitizerSlowdown));
        const auto tookMs = std::chrono::duration<double, std::milli> (Clock::now() - start).count();
        EXPECT_TRUE (ended.has_value() || lingers) << "the close waited for the load";
        EXPECT_TRUE (letGo) << "the window stayed on the screen, or descriptors stayed held: "
                            << running.program.descriptorsHeld();
        EXPECT_FALSE (share.hasAnswered()) << "the close waited until the share answered";
        share.answerNow();
        if (! ended.has_value())
            ended = running.program.waitForEnd (20000);
        EXPECT_EQ (ended.value_or (-1), 0) << running.program.output();
        EXPECT_LT (tookMs, boundMs);
        // A sanitizer's report in the program fails the test, as in the test's own process.
        EXPECT_FALSE (running.program.output().contains ("Sanitizer")) << running.program.output();

        // What the program keeps: its settings file, written at the close,
        // with its own save of the sketch in it and, after a reset and a
        // loaded state, that state's file to open next time.
        const auto settings = home.frameworkSettings();
        juce::MemoryBlock sketch;
        ASSERT_TRUE (sketch.fromBase64Encoding (settings->getValue ("filterState")) && ! sketch.isEmpty());
        const auto sketchXml = juce::AudioProcessor::getXmlFromBinary (sketch.getData(), (int) sketch.getSize());
        ASSERT_NE (sketchXml, nullptr);
        EXPECT_FALSE (sketchXml->hasAttribute ("savedByTheTest")) << "the sketch was not saved at the close";
        if (c.way != Way::pickedFresh)
        {
            EXPECT_EQ (heldsynth::savedSynthIn (sketch.getData(), (int) sketch.getSize()).module, held.getFullPathName());
        }
        if (c.way == Way::afterAReset)
        {
            EXPECT_EQ (settings->getValue ("lastStateFile"), heldState.getFullPathName());
        }
        EXPECT_FALSE (share.hadToAnswerForIt());
    }
}
