/*
 * Types the Custom Colors panel's design name from key presses; it acts only while the panel is
 * open and naming, and keeps the text in the panel state.
 */
#include "pianoroll/input/CustomColourNameKeys.h"

#include "pianoroll/commands/CustomColourDesign.h"
#include "pianoroll/model/RollModel.h"

bool customColourNameKey (RollModel& model, const juce::KeyPress& key)
{
    auto& state = model.panels.customColours;
    if (! state.open || ! state.naming)
        return false;
    const auto code = key.getKeyCode();
    const auto typed = key.getTextCharacter();
    if (code == juce::KeyPress::escapeKey)
    {
        // Leaving naming also drops the typed text, so the next naming starts blank.
        state.naming = false;
        state.nameText = {};
    }
    else if (code == juce::KeyPress::returnKey)
    {
        saveCustomDesign (model);
    }
    else if (code == juce::KeyPress::backspaceKey)
    {
        // An empty name stays empty.
        state.nameText = state.nameText.dropLastCharacters (1);
    }
    else if (typed >= 32 && typed <= 126 && state.nameText.length() < CustomColourState::maxNameLength)
    {
        state.nameText += juce::String::charToString (typed);
    }
    return true;
}
