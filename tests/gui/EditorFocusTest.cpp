#include <gtest/gtest.h>

#include <memory>

#include "gui/ModalWindows.h"
#include "editor/NoctavelleAudioProcessorEditor.h"
#include "gui/DesktopMouse.h"
#include "gui/OpenMenus.h"
#include "gui/RepaintCounter.h"
#include "gui/WaitFor.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "settings/AppSettings.h"

namespace
{

// The editor the processor builds, in a window of its own, driven by mouse
// and keys through that window's peer: the framework decides which component
// hears each event, as it does for a person at the keyboard.
struct FocusFixture
{
    FocusFixture()
    {
        getAppSettings().showModeOnboarding = false;
        getAppSettings().showSynthQuickStart = false;
        // As a first start has it.
        getAppSettings().showQuickStartOnOpen = true;
        built.reset (processor.createEditor());
        editor = dynamic_cast<NoctavelleAudioProcessorEditor*> (built.get());
        editor->setSize (1200, 750);
        mouse = std::make_unique<DesktopMouse> (*editor);
        runMessageLoopFor (50);
        editor->pianoRoll.grabKeyboardFocus();
    }

    ~FocusFixture()
    {
        while (auto* modal = topModal())
            modal->exitModalState (0);
        juce::PopupMenu::dismissAllActiveMenus();
        runMessageLoopFor (20);
        mouse.reset();
        built.reset();
    }

    void clickOn (juce::Component& c)
    {
        const auto centre = editor->getLocalPoint (&c, c.getLocalBounds().getCentre()).toFloat();
        mouse->click (centre.x, centre.y);
        mouse->pause();
        runMessageLoopFor (20);
    }

    // A key as the window system hands it to the window that has the focus.
    bool key (int keyCode, juce::juce_wchar typed = 0)
    {
        auto* target = juce::Component::getCurrentlyFocusedComponent();
        auto* peer = target != nullptr ? target->getPeer() : editor->getPeer();
        return peer != nullptr && peer->handleKeyPress (juce::KeyPress (keyCode, {}, typed));
    }

    int tool() const { return editor->pianoRoll.model.tools.currentTool; }

    NoctavelleAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> built;
    NoctavelleAudioProcessorEditor* editor = nullptr;
    std::unique_ptr<DesktopMouse> mouse;
};
} // namespace

TEST (EditorFocus, ToolKeysActAfterAClickOnTheFollowAndRevealButtons)
{
    FocusFixture f;
    ASSERT_NE (f.editor, nullptr);

    f.clickOn (f.editor->followButton);
    EXPECT_EQ (f.editor->followButton.followMode, 1) << "the click reached the button";
    ASSERT_TRUE (f.key ('t', 't'));
    EXPECT_EQ (f.tool(), (int) performTool);

    f.clickOn (f.editor->revealButton);
    EXPECT_TRUE (f.editor->pianoRoll.model.design.revealMode);
    ASSERT_TRUE (f.key ('s', 's'));
    EXPECT_EQ (f.tool(), (int) stampTool);
}

TEST (EditorFocus, ToolKeysActAfterTheFileMenuClosesWithEscape)
{
    FocusFixture f;
    const int windowsBefore = juce::Desktop::getInstance().getNumComponents();

    f.clickOn (f.editor->fileButton);
    ASSERT_TRUE (waitFor ([&] { return juce::Desktop::getInstance().getNumComponents() > windowsBefore; }));
    ASSERT_TRUE (f.key (juce::KeyPress::escapeKey));
    ASSERT_TRUE (waitFor ([&] { return juce::Desktop::getInstance().getNumComponents() == windowsBefore; }));
    runMessageLoopFor (20);
    ASSERT_TRUE (f.key ('t', 't'));
    EXPECT_EQ (f.tool(), (int) performTool);
}

TEST (EditorFocus, ToolKeysActAfterAFileChooserIsCancelled)
{
    FocusFixture f;
    f.clickOn (f.editor->fileButton);
    ASSERT_TRUE (waitFor ([] { return openmenus::choose ("Import MIDI / MPE..."); }));
    ASSERT_TRUE (waitFor ([] { return topModal() != nullptr; }));
    auto* dialog = topModal();
    juce::TextButton* cancel = nullptr;
    std::function<void (juce::Component&)> find = [&] (juce::Component& c)
    {
        for (auto* child : c.getChildren())
        {
            if (auto* b = dynamic_cast<juce::TextButton*> (child); b != nullptr && b->getButtonText() == "Cancel")
                cancel = b;
            find (*child);
        }
    };
    find (*dialog);
    ASSERT_NE (cancel, nullptr);
    cancel->triggerClick();
    ASSERT_TRUE (waitFor ([] { return topModal() == nullptr; }));
    runMessageLoopFor (50);
    ASSERT_TRUE (f.key ('t', 't'));
    EXPECT_EQ (f.tool(), (int) performTool);
}

// The help overlay opened from the FILE menu holds the keys: letters go
// into its search, not to the tools, until "/" closes it.
TEST (HelpOverlayKeys, HelpFromTheFileMenuTakesTheKeysUntilSlashClosesIt)
{
    FocusFixture f;
    const auto toolBefore = f.tool();
    f.clickOn (f.editor->fileButton);
    ASSERT_TRUE (waitFor ([] { return openmenus::choose ("Help..."); }));
    ASSERT_TRUE (waitFor ([] { return openmenus::itemTexts().isEmpty(); }));
    runMessageLoopFor (20);
    auto& roll = f.editor->pianoRoll;
    EXPECT_TRUE (roll.model.panels.helpOpen);
    ASSERT_TRUE (f.key ('t', 't'));
    EXPECT_EQ (f.tool(), toolBefore);
    EXPECT_EQ (roll.model.helpKeys.searchText, "t");

    f.key ('/', '/');
    EXPECT_FALSE (roll.model.panels.helpOpen);
    ASSERT_TRUE (f.key ('s', 's'));
    EXPECT_EQ (f.tool(), (int) stampTool);
}

TEST (UnpaintedOverlays, AnIdleEditorNeitherTicksNorRepaintsTheRoll)
{
    FocusFixture f;
    auto& roll = f.editor->pianoRoll;
    runMessageLoopFor (100);
    EXPECT_FALSE (roll.isTimerRunning());

    RepaintCounter repaints (roll);
    runMessageLoopFor (500);
    EXPECT_EQ (repaints.count(), 0);
}

// The standalone program without an open audio device: the transport says
// playing, but no block ever runs.
TEST (NoAudioDevice, PlayingWithoutBlocksSaysSoInTheStatusLineUntilBlocksArrive)
{
    FocusFixture f;
    auto& status = f.editor->statusBar;
    const auto saysNoDevice = [&status] { return status.requestedMessage.startsWith ("No audio device is open"); };

    runMessageLoopFor (800);
    EXPECT_FALSE (saysNoDevice()) << "stopped, nothing is missing";

    f.clickOn (f.editor->playButton);
    ASSERT_TRUE (f.processor.transport.playing.load());
    // The notice counts editor ticks, which come slowly on an instrumented
    // run: the wait ends as soon as it shows.
    EXPECT_TRUE (waitFor (saysNoDevice));
    EXPECT_EQ (f.editor->headerStatusText(), "NO DEVICE") << "the header says the same, not PLAYING";

    // A device opens: blocks arrive and the notice goes.
    f.processor.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer midi;
    EXPECT_TRUE (waitFor ([&]
                          {
                              audio.clear();
                              midi.clear();
                              f.processor.processBlock (audio, midi);
                              return ! saysNoDevice();
                          },
                          3000));
    EXPECT_EQ (f.editor->headerStatusText(), "PLAYING");
    f.processor.releaseResources();
}
