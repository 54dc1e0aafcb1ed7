#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include <juce_core/juce_core.h>

// The one gate in front of the framework's XML and JSON readers for text that
// comes from outside (saved states, sketch files, settings, caches). Those
// readers recurse once per nesting level, loop forever on a processing
// instruction inside an element or on text that is not UTF-8, and read past
// the end of malformed UTF-8; text that passes these checks avoids all of it.
// Everything refused reads as "no document", which every caller already
// treats as a bad file.
class SafeMarkup
{
public:
    static constexpr int maxDepth = 256;

    // The length of the character reference at `at` (which points at '&')
    // and the character it stands for; 0 unless it is one of the forms the
    // framework's reader reads safely: amp, lt, gt, quot or apos in any case,
    // or up to twelve decimal or eight hexadecimal digits of a character
    // UTF-8 can hold (not NUL), each ended by ';'. The reader runs past the
    // end of the text on some others.
    static size_t readReference (const char* at, const char* end, char32_t& character) noexcept;

    // Where the first child of the root element with a given tag lies in a
    // document's text: from its '<' to just past its end.
    struct ChildSpan
    {
        const char* tag;
        bool found = false;
        size_t begin = 0;
        size_t end = 0;
    };

    // Well-formed UTF-8 without NUL (isWellFormedUtf8), at most maxBytes,
    // elements nested at most maxDepth deep; processing instructions and
    // comments only before or after the root element; no DOCTYPE, CDATA or
    // other "<!" construct at all; no '&' but the references readReference
    // takes. Finds the child asked for on the way, when one is.
    static bool isSafeXml (const char* text, size_t size, size_t maxBytes, ChildSpan* child = nullptr) noexcept;

    // Well-formed UTF-8 without NUL (isWellFormedUtf8), at most maxBytes,
    // arrays and objects nested at most maxDepth deep.
    static bool isSafeJson (const char* text, size_t size, size_t maxBytes) noexcept;

    // The parsed document, or null when the text is refused or does not parse.
    // Like all outside text, a byte of another character set reads as U+FFFD
    // first: one such byte in a value costs that value, not the file.
    static std::unique_ptr<juce::XmlElement> parseXml (const char* text, size_t size, size_t maxBytes);
    static std::unique_ptr<juce::XmlElement> parseXmlFile (const juce::File& file, size_t maxBytes);

    // The framework's parser turns each \u escape into a character of its
    // own, so the two halves of a character beyond the first 65536 (an emoji,
    // say) come out as two broken characters. Here such a pair becomes the
    // character itself, written as UTF-8, and a half without its partner
    // becomes U+FFFD; every other escape stays for the parser.
    static std::string joinSurrogateEscapes (std::string_view json);

    // The parsed value, or a void var when the text is refused or does not
    // parse; stray bytes read as U+FFFD and escaped surrogate pairs are
    // joined first.
    static juce::var parseJson (const char* text, size_t size, size_t maxBytes);

    // A regular file's bytes (links followed) when it holds at most
    // maxBytes; false otherwise, and for a FIFO or a device.
    static bool loadSmallFile (const juce::File& file, size_t maxBytes, juce::MemoryBlock& into);
};
