#pragma once

#include <memory>
#include <utility>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/NoctavelleAudioProcessorEditor.h"
#include "gui/generators/LFODialog.h"
#include "gui/DesktopMouse.h"
#include "gui/WaitFor.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "settings/AppSettings.h"
#include "support/PreviewMessages.h"
#include "support/FakeHostKeyboard.h"
#include "support/ManualRollClock.h"
#include "support/StoreEdit.h"

// The editor exactly as a host gets it, from the processor's createEditor,
// in a window of its own: mouse and keys go through the window's peer. Only
// the roll's clock (the one the program installs by default) and the
// platform keyboard are the test's, so timed steps run when the test says
// and "Space held" is the test's answer; the editor's own timer ticks for real.
struct CreatedEditorRig
{
    CreatedEditorRig()
    {
        getAppSettings().showModeOnboarding = false;
        previousMode = getAppSettings().getRightClickMode();
        editor.reset (dynamic_cast<NoctavelleAudioProcessorEditor*> (processor.createEditor()));
        editor->setSize (1200, 800);
        // Whatever the settings say, the quick-start overlay stays shut: it
        // would cover the roll and keep its timer running.
        roll().model.panels.quickStartOpen = false;
        roll().stopTimer();
        roll().clock = &clock;
        mouse = std::make_unique<DesktopMouse> (*editor);
        focusRoll();
        // The window's first focus moves the roll's focus about, and each
        // move silences every channel: what the test judges starts after.
        takePreviews();
    }

    // A new window may not be the active one at once, and a menu's window
    // hands the focus back some time after it closes; keys reach the roll
    // only once it holds the focus, and held keys are forgotten when it
    // loses it. Lets those focus changes arrive, then gives the roll the
    // focus as a click in the window would.
    void focusRoll (int settleMs = 0)
    {
        const auto focused = [this]
        {
            roll().grabKeyboardFocus();
            return roll().hasKeyboardFocus (false);
        };
        // Until the roll keeps the focus through a whole settling time.
        for (int attempt = 0; attempt < 10; ++attempt)
        {
            waitFor (focused, 2000);
            runMessageLoopFor (settleMs);
            if (roll().hasKeyboardFocus (false))
                return;
        }
    }

    ~CreatedEditorRig()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        // The editor goes while its window is still up, as a host closes it:
        // an embedded plug-in editor must leave before the window does.
        editor.reset();
        mouse.reset();
        getAppSettings().setRightClickMode (previousMode);
        runMessageLoopFor (20);
    }

    PianoRollEditor& roll() { return editor->pianoRoll; }

    // Shows the sampler's page through the synth tab, as a person does, and
    // presses its LOAD.
    void pressSamplerLoad()
    {
        processor.output.builtInIsSampler.store (true);
        if (editor->activeTab != NoctavelleAudioProcessorEditor::soundSourceTab)
        {
            const auto tab = editor->getLocalArea (&editor->synthTabButton, editor->synthTabButton.getLocalBounds()).getCentre().toFloat();
            mouse->pause();
            mouse->click (tab.x, tab.y);
        }
        auto& page = editor->samplerPanel;
        ASSERT_TRUE (waitFor ([&page] { return page.isShowing(); }, 2000));
        page.createComponentSnapshot (page.getLocalBounds());
        const auto load = editor->getLocalPoint (&page, page.loadBounds.getCentre());
        mouse->pause();
        mouse->click (load.x, load.y);
    }

    // Clicks the middle of one of the editor's components, as a person does.
    void clickOn (juce::Component& c)
    {
        const auto at = editor->getLocalArea (&c, c.getLocalBounds()).getCentre().toFloat();
        mouse->pause();
        mouse->click (at.x, at.y);
    }

    // The LFO dialog over every note, opened by its keys as a person does
    // (select all, then L); null while no note has a pitch curve.
    LFODialog* openLfoDialog()
    {
        if (auto* open = roll().lfoDialogs.getDialog())
            return open;
        focusRoll();
        key ('a', juce::ModifierKeys::ctrlModifier, 'a');
        key ('l', 0, 'l');
        return roll().lfoDialogs.getDialog();
    }

    bool key (int keyCode, int modifiers = 0, juce::juce_wchar typed = 0)
    {
        auto* peer = editor->getPeer();
        return peer != nullptr && peer->handleKeyPress (juce::KeyPress (keyCode, juce::ModifierKeys (modifiers), typed));
    }

    int addNote (int pitch, double start, double length)
    {
        const auto id = storeEdit (processor.noteStore).createNote (pitch, start, length);
        roll().refreshFromStore();
        return id;
    }

    // A point of the roll in the editor's (the window's) coordinates.
    juce::Point<float> fromRoll (float x, float y) { return editor->getLocalPoint (&roll(), juce::Point<float> (x, y)); }
    // The middle of a pitch row at a beat, in the editor's coordinates.
    juce::Point<float> at (int pitch, double beat)
    {
        auto& r = roll();
        return fromRoll (r.beatToX (beat), r.pitchToY (pitch) + r.getRowHeight() / 2.0f);
    }

    // A press at `from`, a drag through `to` in four steps, a release there.
    void drag (juce::Point<float> from, juce::Point<float> to, bool rightButton)
    {
        mouse->press (from.x, from.y, rightButton);
        for (int step = 1; step <= 4; ++step)
        {
            const auto p = from + (to - from) * ((float) step / 4.0f);
            mouse->move (p.x, p.y);
        }
        mouse->release (to.x, to.y);
    }

    // What the roll sent to the audio thread since the last call.
    std::vector<juce::MidiMessage> takePreviews() { return takePreviewMessages (processor); }
    static std::vector<std::pair<int, int>> noteOns (const std::vector<juce::MidiMessage>& m) { return noteOnsOf (m); }

    NoctavelleAudioProcessor processor;
    ManualRollClock clock;
    ScopedFakeHostKeyboard keyboard;
    std::unique_ptr<NoctavelleAudioProcessorEditor> editor;
    std::unique_ptr<DesktopMouse> mouse;
    int previousMode = 0;
};

// The framework's popup menus on the desktop (their windows are named "menu").
inline int openPopupMenus()
{
    auto& desktop = juce::Desktop::getInstance();
    int count = 0;
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == "menu" && c->isVisible())
            ++count;
    return count;
}
