/*
 * Reduces framework key events to the text character plus Ctrl flag, and the Ctrl/Alt/Shift
 * triple, that key bindings compare.
 */
#include "editor/KeyStrokes.h"

KeyStroke toKeyStroke (const juce::KeyPress& press)
{
    return { (int) press.getTextCharacter(), press.getModifiers().isCtrlDown() };
}

ModifierState toModifierState (const juce::ModifierKeys& mods)
{
    return { mods.isCtrlDown(), mods.isAltDown(), mods.isShiftDown() };
}
