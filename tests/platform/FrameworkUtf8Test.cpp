#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <juce_core/juce_core.h>

#include "engine/OutsideText.h"

// The framework's strings as the project compiles them (framework-patches/):
// a name of bytes that are not UTF-8, as a directory listing hands it over,
// makes a String that holds those bytes, is sized for them, and names the
// same file again. The decoder read a lead byte without its continuation
// bytes as the end of the text and an over-long form as a shorter one, so a
// copy sized by characters overran its block (under AddressSanitizer this
// test reports it), and the name shown stopped at the first such byte.
TEST (FrameworkUtf8, NamesThatAreNotUtf8KeepTheirBytesAndSizes)
{
    for (const std::string raw : { "Voil\xe0 - chorus sketch.png", // Windows-1252: a lead byte, then a space
                                   "\xc1\x81\xc1\x81\xc1\x81",      // overlong forms of 'A'
                                   "end\xe0",                       // a lead byte at the very end
                                   "\x80\x80 stray",                // continuation bytes with no lead
                                   "\xf4\x90\x80\x80 big",          // above U+10FFFF
                                   "Voil\xe0\x94",                   // a lead byte, then a quote mark's byte
                                   "\xe2\x82\xac ok" })
    {
        const juce::String name (juce::CharPointer_UTF8 (raw.c_str()));
        EXPECT_EQ (std::string (name.toRawUTF8()), raw);
        EXPECT_EQ (name.getNumBytesAsUTF8(), raw.size());
        EXPECT_EQ (juce::String (raw).getNumBytesAsUTF8(), raw.size());
        EXPECT_EQ ((name + "|").getNumBytesAsUTF8(), raw.size() + 1);
        EXPECT_EQ (name.getLastCharacter(), name[name.length() - 1]);

        const auto file = juce::File ("/tmp").getChildFile (name);
        EXPECT_EQ (std::string (file.getFileName().toRawUTF8()), raw);
        // Stepping back reads the characters stepping forward does.
        EXPECT_EQ (std::string ((name + " /").trimCharactersAtEnd (" /").toRawUTF8()), raw);
    }
}

// What is shown: each byte that begins no character reads as one '?', the
// rest as it is; no byte reads as the end of the text.
TEST (FrameworkUtf8, IllFormedBytesReadAsQuestionMarks)
{
    const juce::String name (juce::CharPointer_UTF8 ("Voil\xe0 - chorus \xe2\x82\xac.png"));
    EXPECT_EQ (name.length(), 20);
    EXPECT_EQ (name[4], (juce::juce_wchar) '?');
    EXPECT_EQ (name[15], (juce::juce_wchar) 0x20ac);
    EXPECT_EQ (name.toUpperCase(), juce::String (juce::CharPointer_UTF8 ("VOIL? - CHORUS \xe2\x82\xac.PNG")));
    EXPECT_FALSE (juce::CharPointer_UTF8::isValidString ("\xf4\x90\x80\x80", 4));
    EXPECT_FALSE (juce::CharPointer_UTF8::isValidString ("\xf0\x80\x80\x80", 4));
    EXPECT_TRUE (juce::CharPointer_UTF8::isValidString ("\xf0\x9f\x8e\xb9", 4));
}

// One definition of well-formed text: the framework's validity check, what its
// decoder reads as characters, and our own check agree on every edge of
// Unicode's UTF-8. Where they differed, a chooser kept Open on for a name
// with an encoded surrogate (read as a character, so its name matched) and
// off for an over-long one, which the validity check still let through.
TEST (FrameworkUtf8, ValidityDecoderAndOurCheckAgree)
{
    struct Case
    {
        std::string bytes;
        bool wellFormed;
    };
    const Case cases[] {
        { "", true },
        { "\x7f", true },
        { "\xc2\x80", true },                 // U+0080, the first two-byte character
        { "\xc0\x80", false },                // over-long NUL
        { "\xc1\xbf", false },                // over-long U+007F
        { "\xdf\xbf", true },                 // U+07FF
        { "\xe0\xa0\x80", true },             // U+0800
        { "\xe0\x9f\xbf", false },            // over-long U+07FF
        { "\xe0\x80\xaf", false },            // over-long '/'
        { "\xed\x9f\xbf", true },             // U+D7FF, the last before the surrogates
        { "\xed\xa0\x80", false },            // U+D800
        { "\xed\xbf\xbf", false },            // U+DFFF
        { "\xed\xa0\xbc\xed\xbe\xb5", false }, // a pair of surrogates, each encoded
        { "\xee\x80\x80", true },             // U+E000
        { "\xef\xbf\xbf", true },             // U+FFFF
        { "\xf0\x90\x80\x80", true },         // U+10000
        { "\xf0\x8f\xbf\xbf", false },        // over-long U+FFFF
        { "\xf4\x8f\xbf\xbf", true },         // U+10FFFF
        { "\xf4\x90\x80\x80", false },        // past U+10FFFF
        { "\xf8\x88\x80\x80\x80", false },    // a five-byte form
        { "\xfc\x84\x80\x80\x80\x80", false }, // a six-byte form
        { "\x80", false },                     // a continuation byte alone
        { "a\xbf", false },
        { "\xc3", false },                     // cut short at the end
        { "\xe2\x82", false },
        { "\xf0\x9f\x8e", false },
        { "\xe2\x82x", false },                // cut short in the middle
        { "\xfe", false },
        { "\xff", false },
        { "K\xc3\xa4se \xe2\x82\xac \xf0\x9f\x8e\xb9", true },
    };
    for (const auto& c : cases)
    {
        const auto& raw = c.bytes;
        EXPECT_EQ (juce::CharPointer_UTF8::isValidString (raw.c_str(), (int) raw.size()), c.wellFormed) << raw;
        EXPECT_EQ (isWellFormedUtf8 (raw), c.wellFormed) << raw;

        // The decoder reads well-formed text as its characters, and each byte
        // of anything else alone, as '?', keeping the bytes themselves.
        const juce::String text (juce::CharPointer_UTF8 (raw.c_str()));
        const juce::String characters (text.toUTF32());
        EXPECT_EQ (std::string (characters.toRawUTF8()) == raw, c.wellFormed) << raw;
        EXPECT_EQ (std::string (text.toRawUTF8()), raw);
    }

    // A sequence cut short by the byte count is not valid; a null ends the
    // text, as it does for the decoder.
    EXPECT_FALSE (juce::CharPointer_UTF8::isValidString ("\xc3\xa4", 1));
    EXPECT_TRUE (juce::CharPointer_UTF8::isValidString ("\xc3\xa4", 2));
    EXPECT_TRUE (juce::CharPointer_UTF8::isValidString ("a\0\xff", 3));
}
