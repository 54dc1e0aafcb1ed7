#pragma once

#include <optional>

#include <juce_core/juce_core.h>

// A name on disk that is not UTF-8 (an archive unpacked without converting
// its names) has no String that both shows it and names it: the framework
// keeps its bytes but shows each stray one as '?'. These find such a name
// where a person chose a path, so that what the program says and does is
// about the file the person meant.

// A name along a path, shown with U+FFFD for each stray byte: the file's own
// name (the last one) or a folder on the way to it.
struct NameNotUtf8
{
    juce::String shown;
    bool isLastName = false;
};

// The first name along `path` that is not UTF-8, outermost first, or none.
std::optional<NameNotUtf8> firstNameNotUtf8 (const juce::String& path);

// A name along a chosen path that may stand for another entry of its folder,
// one whose name is not UTF-8, so that which file or folder the person meant
// cannot be told.
struct NameClash
{
    enum class Kind
    {
        // The framework's list shows both names alike, as one row: it hands
        // back either, or the name as shown.
        shownAlike,
        // The chosen name is not there, and the name that is not UTF-8 may
        // read as it in another character set (a desktop chooser's reading).
        readAlike
    };

    Kind kind = Kind::shownAlike;
    juce::String chosen;  // the chosen name, as the list shows it
    juce::String notUtf8; // the other name, U+FFFD for each stray byte
    juce::String folder;  // the folder holding both, shown the same way
    bool isLastName = false;
};

// The outermost name along `chosen` that clashes so, or none. A name made of
// the raw bytes on disk names its own entry and clashes only with another.
std::optional<NameClash> firstNameClash (const juce::File& chosen);
