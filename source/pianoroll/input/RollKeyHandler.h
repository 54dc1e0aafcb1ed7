#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PianoRollEditor;

// The roll's one keyboard entry point: a fixed order of steps, the first
// that takes the key acts and returns true; a key none takes goes on to the
// editor. Combinations compare as the framework's key presses do (the
// modifiers exactly equal, letters in either case); the rebindable actions
// compare the typed character through the key bindings, and those marked so
// yield to Ctrl, which lets Ctrl plus their key reach its own step.
class RollKeyHandler
{
public:
    static bool keyPressed (PianoRollEditor& roll, const juce::KeyPress& key);

private:
    static bool helpOverlayKey (PianoRollEditor& roll, const juce::KeyPress& key);
    static bool shortcutCaptureKey (PianoRollEditor& roll, const juce::KeyPress& key);
    static bool escapeKey (PianoRollEditor& roll);
    static bool fixedCtrlKey (PianoRollEditor& roll, const juce::KeyPress& key);
    static bool generatorKey (PianoRollEditor& roll, const juce::KeyPress& key);
    static bool clipboardKey (PianoRollEditor& roll, const juce::KeyPress& key);
    static bool toolKey (PianoRollEditor& roll, const juce::KeyPress& key);
    static bool viewKey (PianoRollEditor& roll, const juce::KeyPress& key);
    static bool editKey (PianoRollEditor& roll, const juce::KeyPress& key);
    static bool laterActionKey (PianoRollEditor& roll, const juce::KeyPress& key);
};
