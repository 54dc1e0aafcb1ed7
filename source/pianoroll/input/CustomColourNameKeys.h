#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

struct RollModel;

// While a saved design is being named, every key belongs to the name field:
// Escape ends naming, Return saves, Backspace deletes, printable ASCII is
// typed up to the name limit, anything else is swallowed. Returns false
// only when no name is being typed.
bool customColourNameKey (RollModel& model, const juce::KeyPress& key);
