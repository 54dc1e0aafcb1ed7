#include <gtest/gtest.h>

#include <string>

#include "engine/OutsideText.h"

namespace
{
std::string bytesOf (const juce::String& s)
{
    return { s.toRawUTF8(), s.getNumBytesAsUTF8() };
}

const std::string replacement = "\xef\xbf\xbd";
} // namespace

TEST (OutsideText, Utf8IsCheckedStrictly)
{
    struct Case { std::string text; bool valid; };
    for (const auto& c : { Case { "plain", true }, Case { "K\xc3\xa4se \xe2\x82\xac \xf0\x9f\x8e\xb9", true },
                           Case { "\xc3", false },               // cut short
                           Case { "\xc3\x28", false },           // no continuation
                           Case { "\xc0\xaf", false },           // overlong
                           Case { "\xe0\x80\xaf", false },       // overlong
                           Case { "\xed\xa0\x80", false },       // surrogate
                           Case { "\xf4\x90\x80\x80", false },   // above U+10FFFF
                           Case { "\xff\xfe", false }, Case { "\x80", false },
                           Case { std::string ("abc\0defgh", 9), false },      // a NUL among eight ASCII bytes
                           Case { std::string ("eight ok\0", 9), false } })
        EXPECT_EQ (isWellFormedUtf8 (c.text), c.valid) << c.text;
}

// Valid text is kept byte for byte; each ill-formed run (the longest start of
// a sequence that stops short, or a lone byte) becomes one U+FFFD, and so
// does a NUL, which would otherwise end the text early.
TEST (OutsideText, IllFormedBytesBecomeReplacementCharactersAndTheRestIsKept)
{
    const auto r = replacement;
    struct Case { std::string bytes, text; };
    for (const auto& c : { Case { "K\xc3\xa4se \xe2\x82\xac \xf0\x9f\x8e\xb9", "K\xc3\xa4se \xe2\x82\xac \xf0\x9f\x8e\xb9" },
                           Case { "Voil\xe0 - chorus sketch.png", "Voil" + r + " - chorus sketch.png" }, // Windows-1252
                           Case { "\xe2\x82x", r + "x" },                 // a euro sign cut short
                           Case { "\xc1\x81", r + r },                    // overlong 'A'
                           Case { "\xed\xa0\x80", r + r + r },            // a surrogate
                           Case { "\xf4\x90\x80\x80!", r + r + r + r + "!" },
                           Case { "a\xf0\x9f\x8e", "a" + r },             // the last character cut short
                           Case { std::string ("1.2\0.3", 6), "1.2" + r + ".3" },
                           Case { "\xef\xbb\xbf" "1.0", "1.0" },          // a UTF-8 byte-order mark
                           Case { std::string ("\xff\xfe" "h\0\xe9\0", 6), "h\xc3\xa9" }, // UTF-16 with its mark
                           Case { std::string ("\xff\xfe" "\x00\xd8" "x\0", 6), r + "x" }, // a lone surrogate in it
                           Case { "", "" } })
    {
        const auto text = textFromOutside (c.bytes);
        EXPECT_EQ (bytesOf (text), c.text) << c.bytes;
        EXPECT_TRUE (isWellFormedUtf8 (bytesOf (text))) << c.bytes;
    }
}
