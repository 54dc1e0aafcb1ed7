#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <juce_core/juce_core.h>

// The one way bytes from outside the program (a service's reply, a file, a
// file name, a device's or the environment's text) become a String. Well-
// formed UTF-8 is kept as it is; every ill-formed sequence (the longest start
// of one that stops short, or a lone byte of another character set) and every
// NUL becomes U+FFFD, so no String of ours holds bytes the framework would
// have to guess at, and nothing is cut off at a stray zero.
//
// A byte-order mark belongs to a whole text, so only `documentFromOutside`
// reads one: a UTF-8 mark is dropped, and text that starts with a UTF-16 one
// is read as UTF-16. `textFromOutside` is for a piece of something (a field,
// a line, a name): there FF FE is two ill-formed bytes like any other, and a
// name that starts with U+FEFF keeps it, so its path names the same file.
juce::String documentFromOutside (const void* data, size_t size);

inline juce::String documentFromOutside (std::string_view bytes)
{
    return documentFromOutside (bytes.data(), bytes.size());
}

juce::String textFromOutside (const void* data, size_t size);

inline juce::String textFromOutside (std::string_view bytes)
{
    return textFromOutside (bytes.data(), bytes.size());
}

// The text `textFromOutside` reads, as UTF-8 bytes, for readers that work on
// bytes rather than a String: the bytes themselves when they are well-formed
// already (nothing is copied), otherwise the text with each ill-formed
// sequence and NUL replaced, kept in `converted`. A file that a stray byte of
// another character set would spoil is then read like any other outside text.
std::string_view utf8FromOutside (std::string_view bytes, std::string& converted);

// True when the bytes are well-formed UTF-8 without NUL: no overlong forms, no
// surrogates, nothing above U+10FFFF. Such bytes become a String unchanged,
// so a path made from a name that passes names the same file again.
bool isWellFormedUtf8 (const char* text, size_t size) noexcept;

inline bool isWellFormedUtf8 (std::string_view bytes) noexcept
{
    return isWellFormedUtf8 (bytes.data(), bytes.size());
}
