#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The file a chooser's answer names, or none when it may not be the file the
// person picked: the chooser's list shows a name that is not UTF-8 with '?'
// for each stray byte and hands back that shown name, so an answer that a
// name in its folder is shown as may stand for either file (or, for a save,
// a new one beside it). Then a message over `parent` says which name to
// rename, and the caller, handed no file, neither opens nor writes one.
juce::File chosenFile (const juce::FileChooser& chooser, juce::Component* parent);
