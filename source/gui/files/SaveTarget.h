#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

// What a save does with the name a person chose, before anything is written.
// The file written is the name with the command's extension added
// (`withExtensionAdded`). The chooser itself asks about the name as typed
// (every save launches with warnAboutOverwriting, and kdialog always asks),
// so when the extension lands on another file that exists, it is asked about
// here: "Replace" writes, "Cancel" leaves it as it was. A name that stands
// for a folder, a pipe, a device or a socket is never replaced by the file
// (a rename would drop a folder or a device node for it): it is refused with
// a message over `parent` that names it. A symbolic link stays: the save
// writes the file it names (the question says which), and a link that leads
// to no file is refused with a message that says where it points.
struct SaveTarget
{
    juce::String title;     // the command's, for its question and refusal
    juce::String extension; // the one the command adds
    juce::Component::SafePointer<juce::Component> parent;
};

// Hands `write` the file to write, at once or once the person answered
// "Replace"; never for an empty name nor for a name that is not a regular
// file (or a link to none) when it is written. `write` writes through a link
// (`replaceFileContents`, `replaceFileWithCopy`) and says why it failed.
// `write` outlives the question: it checks that what it writes for is still
// there.
void saveToChosenName (const juce::File& chosen, const SaveTarget& target, std::function<void (const juce::File&)> write);
