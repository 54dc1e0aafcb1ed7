#pragma once

#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "pianoroll/PianoRollEditor.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "support/PreviewMessages.h"
#include "support/FakeHostKeyboard.h"
#include "support/ManualRollClock.h"
#include "support/StoreEdit.h"

// A roll bound to a real processor as the editor binds it, on a clock and a
// keyboard the test controls, recording where playback was asked to start.
struct RollTestRig
{
    RollTestRig()
    {
        roll.processor = &processor;
        roll.transport = &processor.transport;
        roll.output = &processor.output;
        roll.clock = &clock;
        roll.onPlayFromBeat = [this] (double beat) { playedFrom.push_back (beat); };
        roll.setSize (1000, 650);
        // Whatever the settings say, the quick-start overlay stays shut: its
        // animation would keep the timer running.
        roll.model.panels.quickStartOpen = false;
        roll.stopTimer();
    }

    bool press (int keyCode, int modifiers = 0, juce::juce_wchar typed = 0)
    {
        return roll.keyPressed (juce::KeyPress (keyCode, juce::ModifierKeys (modifiers), typed));
    }
    bool type (char character, int modifiers = 0) { return press (character, modifiers, (juce::juce_wchar) character); }

    int addNote (int pitch, double start, double length)
    {
        const auto id = storeEdit (processor.noteStore).createNote (pitch, start, length);
        roll.refreshFromStore();
        return id;
    }

    // What the roll sent to the audio thread since the last call.
    std::vector<juce::MidiMessage> takePreviews() { return takePreviewMessages (processor); }
    static std::vector<std::pair<int, int>> noteOns (const std::vector<juce::MidiMessage>& m) { return noteOnsOf (m); }

    NoctavelleAudioProcessor processor;
    PianoRollEditor roll { processor.noteStore };
    ManualRollClock clock;
    ScopedFakeHostKeyboard keyboard;
    std::vector<double> playedFrom;
};
