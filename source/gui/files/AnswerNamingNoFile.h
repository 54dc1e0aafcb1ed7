#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// True when the chooser answered with something that is no file's full
// path: zenity 3 prints "(null)" for a picked name it cannot convert to
// UTF-8, and a name typed into its box may come back as it was typed. A
// message over `parent` then says that nothing was opened or written, so the
// answer is not mistaken for a cancel, nor for a file of that name in some
// folder; for "(null)" it says which name to rename.
bool refuseAnswerNamingNoFile (const juce::FileChooser& chooser, juce::Component* parent);
