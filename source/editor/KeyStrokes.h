#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "settings/KeyBindings.h"

// The framework's key events in the form the key bindings read.
KeyStroke toKeyStroke (const juce::KeyPress& press);
ModifierState toModifierState (const juce::ModifierKeys& mods);
