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

// A name in `chosen`'s folder that is not UTF-8 and that the framework's file
// browser shows exactly as `chosen`'s name: a person who picked that row is
// handed back `chosen`, another file or none at all, so the program cannot
// tell which file was meant. Shown with U+FFFD for each stray byte.
std::optional<juce::String> siblingShownAs (const juce::File& chosen);
