#pragma once

#include <memory>
#include <utility>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/NoctavelleAudioProcessorEditor.h"
#include "gui/DesktopMouse.h"
#include "gui/WaitFor.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "settings/AppSettings.h"
#include "support/FakeHostKeyboard.h"
#include "support/ManualRollClock.h"

// The editor exactly as a host gets it, from the processor's createEditor,
// in a window of its own: mouse and keys go through the window's peer. Only
// the roll's clock and the platform keyboard are the test's, so timed steps
// run when the test says and "Space held" is the test's answer.
struct CreatedEditorRig
{
    CreatedEditorRig()
    {
        getAppSettings().showModeOnboarding = false;
        editor.reset (dynamic_cast<NoctavelleAudioProcessorEditor*> (processor.createEditor()));
        editor->setSize (1200, 800);
        // Whatever the settings say, the quick-start overlay stays shut: it
        // would cover the roll and keep its timer running.
        roll().model.panels.quickStartOpen = false;
        roll().stopTimer();
        roll().clock = &clock;
        mouse = std::make_unique<DesktopMouse> (*editor);
        // A new window may not be the active one at once; keys reach the
        // roll only once it holds the focus.
        waitFor ([this]
        {
            roll().grabKeyboardFocus();
            return roll().hasKeyboardFocus (false);
        }, 2000);
    }

    ~CreatedEditorRig()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        mouse.reset();
        editor.reset();
        runMessageLoopFor (20);
    }

    PianoRollEditor& roll() { return editor->pianoRoll; }

    bool key (int keyCode, int modifiers = 0, juce::juce_wchar typed = 0)
    {
        auto* peer = editor->getPeer();
        return peer != nullptr && peer->handleKeyPress (juce::KeyPress (keyCode, juce::ModifierKeys (modifiers), typed));
    }

    // A point of the roll, in the editor's coordinates.
    juce::Point<float> inRoll (float x, float y) { return roll().getPosition().toFloat() + juce::Point<float> (x, y); }
    // The middle of a pitch row at a beat, in the editor's coordinates.
    juce::Point<float> at (int pitch, double beat)
    {
        auto& r = roll();
        return inRoll (r.beatToX (beat), r.pitchToY (pitch) + r.getRowHeight() / 2.0f);
    }

    // What the roll sent to the audio thread since the last call.
    std::vector<juce::MidiMessage> takePreviews()
    {
        std::vector<juce::MidiMessage> sent;
        processor.rings.previewFifo.readAll ([&sent] (const juce::MidiMessage& m) { sent.push_back (m); });
        return sent;
    }

    // Channel and note of every note-on among the messages, in order.
    static std::vector<std::pair<int, int>> noteOns (const std::vector<juce::MidiMessage>& messages)
    {
        std::vector<std::pair<int, int>> ons;
        for (const auto& m : messages)
            if (m.isNoteOn())
                ons.push_back ({ m.getChannel(), m.getNoteNumber() });
        return ons;
    }

    NoctavelleAudioProcessor processor;
    ManualRollClock clock;
    ScopedFakeHostKeyboard keyboard;
    std::unique_ptr<NoctavelleAudioProcessorEditor> editor;
    std::unique_ptr<DesktopMouse> mouse;
};
