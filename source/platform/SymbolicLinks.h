#pragma once

#include <optional>

#include <juce_core/juce_core.h>

// What a symbolic link says, byte for byte as it holds it (a path, relative
// to the link's folder or full); empty when `file` is no link.
juce::String linkText (const juce::File& file);

// The file `file` stands for once every link on the way is followed as the
// system follows it: the file itself when it is no link, else the file its
// link names, and so on, each link's folder reached through the links in it
// before a ".." in the text after it applies; that last file need not exist
// (a dangling link names where it points). None when the links lead round
// in a loop or further than the system goes, or the way to the last file
// is not there; `error` then says why (an errno).
std::optional<juce::File> throughLinks (const juce::File& file, int& error);
