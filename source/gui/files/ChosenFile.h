#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "platform/AddedExtension.h"

// The file a chooser's answer names, or none when it may not be the file the
// person picked: the chooser's list shows a name that is not UTF-8 with '?'
// for each stray byte and hands back that shown name, so an answer that a
// name in its folder is shown as may stand for either file (or, for a save,
// a new one beside it); so may a folder on its way, and a name that is not
// there but that such a name reads as in another character set. Then a
// message over `parent` says which name to rename, and the caller, handed no
// file, neither opens nor writes one. A save that adds `extensionAdded`
// (by `withExtensionAdded`) is judged by the name it writes.
juce::File chosenFile (const juce::FileChooser& chooser, juce::Component* parent, const juce::String& extensionAdded = {});
