#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <juce_core/juce_core.h>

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
