#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Escape or Return without a modifier: what puts away a card or a dialog
// that has only one answer.
inline bool isPlainDismissKey (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const bool plain = ! (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown());
    const int code = key.getKeyCode();
    return plain && (code == juce::KeyPress::escapeKey || code == juce::KeyPress::returnKey);
}
