#include <gtest/gtest.h>

#include <string>

#include "engine/OutsideText.h"
#include "hosting/scan/RemoteCompatList.h"
#include "platform/RegularFile.h"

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
                           Case { "", "" } })
    {
        const auto text = textFromOutside (c.bytes);
        EXPECT_EQ (bytesOf (text), c.text) << c.bytes;
        EXPECT_TRUE (isWellFormedUtf8 (bytesOf (text))) << c.bytes;

        // The same text for readers of bytes; well-formed bytes are not copied.
        std::string converted;
        const auto utf8 = utf8FromOutside (c.bytes, converted);
        EXPECT_EQ (std::string (utf8), c.text) << c.bytes;
        EXPECT_EQ (utf8.data() == c.bytes.data(), c.bytes == c.text) << c.bytes;
    }
}

// A byte-order mark says how a whole text is written, so it is read only at
// the start of one: a file or a reply. At the start of a piece of text (a
// field, a line, a name) FF FE and FE FF are ill-formed bytes like any other,
// and U+FEFF is a character the name keeps.
TEST (OutsideText, AByteOrderMarkIsReadOnlyAtTheStartOfAWholeText)
{
    const auto r = replacement;
    struct Case { std::string bytes, asDocument, asPiece; };
    const Case cases[] {
        { "\xef\xbb\xbf" "1.0", "1.0", "\xef\xbb\xbf" "1.0" },
        { std::string ("\xff\xfe" "h\0\xe9\0", 6), "h\xc3\xa9", r + r + "h" + r + r + r },  // UTF-16, little end first
        { std::string ("\xfe\xff" "\0h\0\xe9", 6), "h\xc3\xa9", r + r + r + "h" + r + r },  // UTF-16, big end first
        { std::string ("\xff\xfe" "\x00\xd8" "x\0", 6), r + "x", r + r + r + r + "x" + r }, // a lone surrogate in it
        { "\xff\xfe", "", r + r },
        { "plain", "plain", "plain" },
    };

    const auto folder = juce::File::createTempFile ("outside-text");
    ASSERT_TRUE (folder.createDirectory());
    for (const auto& c : cases)
    {
        EXPECT_EQ (bytesOf (documentFromOutside (c.bytes)), c.asDocument) << c.bytes;
        EXPECT_EQ (bytesOf (textFromOutside (c.bytes)), c.asPiece) << c.bytes;

        const auto file = folder.getChildFile ("text");
        ASSERT_TRUE (file.replaceWithData (c.bytes.data(), c.bytes.size()));
        EXPECT_EQ (bytesOf (readRegularTextFile (file, 1024)), c.asDocument) << c.bytes;

        // A name in a downloaded list: the reply is plain UTF-8 and the mark's
        // bytes open the field, not the reply.
        const auto reply = "{\"name\":\"" + c.bytes + "\",\"tier\":\"verified\"}";
        const auto rows = parseRemoteCompatList (std::string_view (reply));
        ASSERT_EQ (rows.size(), 1u) << c.bytes;
        EXPECT_EQ (rows.begin()->first, juce::String::fromUTF8 (c.asPiece.data(), (int) c.asPiece.size()).toLowerCase()) << c.bytes;
    }
    folder.deleteRecursively();
}
