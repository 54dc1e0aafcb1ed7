#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PianoRollEditor;
class RollProcessor;
struct ComputerKeyboardMidi;

// The computer keyboard played as a piano while keyboard MIDI is on: note
// keys sound through the processor's preview ring, each on a member channel
// of its own, "+" and "-" move the octave, and while the processor is armed
// to record a released key leaves its note for the editor's timer to add to
// the sketch. The framework says only that some key went up, so each held
// key's state is asked of the platform keyboard.
namespace computerKeyboardKeys
{
// A step of the roll's key handling: true when the key was taken.
bool keyPressed (PianoRollEditor& roll, const juce::KeyPress& key);
// After a key went up: releases every held key that is no longer down.
// True when at least one note stopped.
bool keysReleased (PianoRollEditor& roll);
// Focus went elsewhere, where the key releases cannot be seen: silences
// every preview the roll started and forgets the held keys.
void silenceEverything (PianoRollEditor& roll);
// Note-offs for every held key, in key-code order, each on the channel it
// sounds on; the held keys are forgotten, notes being recorded with them.
void stopHeldKeys (RollProcessor& processor, ComputerKeyboardMidi& keys);
// The roll and an open keyboard dialog show the held keys and the octave.
void repaintViews (PianoRollEditor& roll);
} // namespace computerKeyboardKeys
