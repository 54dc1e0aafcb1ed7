/*
 * Tests the state wrapper in both directions: writeStateBinary must give the same bytes as the
 * plug-in framework's copyXmlToBinary, including when one child is streamed in as text.
 * readStateBinary must accept only a well-formed wrapper around an accepted root. The helpers
 * forge wrappers with any length field, and read folds every failure into a null root. The last
 * two tests check how StateValues writes typed attributes and parses integers back.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/BlockTextWriter.h"
#include "engine/StateBinary.h"
#include "engine/StateValues.h"

namespace
{
// Builds a wrapper by hand: the four-byte tag, the 32-bit length field as JUCE's writeInt puts it
// (low byte first), the text and a closing zero byte. Taking the length separately lets tests
// forge zero, oversized or top-bit lengths.
juce::MemoryBlock wrapText (const juce::String& text, std::uint32_t lengthField)
{
    juce::MemoryOutputStream out;
    out.write ("VC2!", 4);
    out.writeInt (static_cast<int> (lengthField));
    out << text;
    out.writeByte (0);
    return out.getMemoryBlock();
}

// The well-formed case: the length field is the text's UTF-8 byte count, without the closing zero.
juce::MemoryBlock wrapText (const juce::String& text)
{
    return wrapText (text, static_cast<std::uint32_t> (text.getNumBytesAsUTF8()));
}

// A std::string comparison prints a mismatch as text, and embedded zero bytes still take part in
// it.
std::string bytesOf (const juce::MemoryBlock& block)
{
    return { static_cast<const char*> (block.getData()), block.getSize() };
}

// Documents the plug-in framework's wrapper has written into stored states:
// an empty root, escapes and characters beyond ASCII in attributes and text,
// deep nesting and a sketch-sized list of children.
std::vector<std::unique_ptr<juce::XmlElement>> sampleDocuments()
{
    std::vector<std::unique_ptr<juce::XmlElement>> documents;
    documents.push_back (std::make_unique<juce::XmlElement> (stateRootTag));

    auto escapes = std::make_unique<juce::XmlElement> (stateRootTag);
    escapes->setAttribute ("name", juce::String (juce::CharPointer_UTF8 ("\"a\" & 'b'\n\t\xe2\x99\xaa \xf0\x9f\x8e\xb9")));
    escapes->createNewChildElement ("Text")->addTextElement ("x < y\r\n]]> \xc3\xa9");
    documents.push_back (std::move (escapes));

    auto nested = std::make_unique<juce::XmlElement> (stateRootTag);
    auto* parent = nested.get();
    for (int depth = 0; depth < 40; ++depth)
        parent = parent->createNewChildElement ("Level" + juce::String (depth));
    parent->setAttribute ("deepest", 1.5);
    documents.push_back (std::move (nested));

    auto large = std::make_unique<juce::XmlElement> (stateRootTag);
    auto* notes = large->createNewChildElement ("Notes");
    for (int i = 0; i < 20000; ++i)
    {
        auto* note = notes->createNewChildElement ("N");
        note->setAttribute ("id", i);
        note->setAttribute ("start", i * 0.25);
    }
    documents.push_back (std::move (large));
    return documents;
}

std::unique_ptr<juce::XmlElement> read (const juce::MemoryBlock& block)
{
    // A failed read and a state with an empty root both give nullptr, so each test checks one
    // value.
    auto state = readStateBinary (block.getData(), static_cast<int> (block.getSize()));
    return state ? std::move (state->root) : nullptr;
}
} // namespace

TEST (StateBinary, WrapperBytesAreExact)
{
    juce::XmlElement root (stateRootTag);
    root.setAttribute ("version", "0.9.7.3");
    root.setAttribute ("name", juce::String (juce::CharPointer_UTF8 ("K\xc3\xa4se & <1>")));
    root.createNewChildElement ("Notes");

    juce::MemoryBlock bytes;
    // The block starts with unrelated bytes and the expected result has none of them, so the
    // writer must replace the contents rather than append.
    bytes.append ("old contents that must go", 25);
    writeStateBinary (root, bytes);

    // The framework's writer escapes characters beyond ASCII as references.
    const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> "
                             "<Noctavelle version=\"0.9.7.3\" name=\"K&#228;se &amp; &lt;1&gt;\"><Notes/></Noctavelle>";
    std::string expected = "VC2!";
    const auto length = static_cast<std::uint32_t> (text.size());
    // The length goes low byte first and counts the text only, not the zero byte appended after
    // it.
    for (int shift = 0; shift < 32; shift += 8)
        expected.push_back (static_cast<char> ((length >> shift) & 0xff));
    expected += text;
    expected.push_back ('\0');

    EXPECT_EQ (std::string (static_cast<const char*> (bytes.getData()), bytes.getSize()), expected);

    // Reading back gives the original name, with the character references turned back into the
    // non-ASCII text.
    const auto back = read (bytes);
    ASSERT_NE (back, nullptr);
    EXPECT_EQ (back->getStringAttribute ("name"), root.getStringAttribute ("name"));
}

// Stored states were written by the plug-in framework; ours must be the same
// bytes, or every saved state would change on its next save.
TEST (StateBinary, WritesTheFrameworkWrappersBytes)
{
    for (const auto& document : sampleDocuments())
    {
        juce::MemoryBlock framework, ours;
        juce::AudioProcessor::copyXmlToBinary (*document, framework);
        ours.append ("old contents that must go", 25);
        writeStateBinary (*document, ours);
        EXPECT_EQ (bytesOf (ours), bytesOf (framework)) << document->getNumChildElements();

        // The writer that streams one child as text gives the same bytes.
        if (auto* first = document->getFirstChildElement())
        {
            juce::MemoryBlock streamed;
            const auto oneLine = juce::XmlElement::TextFormat().singleLine().withoutHeader();
            // Streams the first child as single-line text without a header. The 0 after the
            // callback is the starting size guess, so the block has to grow to fit.
            writeStateBinary (*document, *first, [first, &oneLine] (BlockTextWriter& out)
            {
                const auto text = first->toString (oneLine);
                out.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
            }, 0, streamed);
            EXPECT_EQ (bytesOf (streamed), bytesOf (framework));
        }
    }
}

TEST (StateBinary, ReadsOnlyWrappedDocumentsWithOurRoot)
{
    // The declaration-led form the writer produces and a bare element are both accepted, and so is
    // a second root name.
    EXPECT_NE (read (wrapText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Noctavelle/>")), nullptr);
    EXPECT_NE (read (wrapText ("<Vorelane a=\"1\"/>")), nullptr);

    // The root name is compared case-sensitively, so the lowercase spelling is refused.
    EXPECT_EQ (read (wrapText ("<noctavelle/>")), nullptr);
    EXPECT_EQ (read (wrapText ("<Other/>")), nullptr);
    EXPECT_EQ (read (wrapText ("not xml at all")), nullptr);
    EXPECT_EQ (read (wrapText ("<Noctavelle/>", 0)), nullptr);          // zero length
    EXPECT_EQ (read (wrapText ("<Noctavelle/>", 0x80000010u)), nullptr); // top bit set
    // Eight bytes: the tag and a nonzero length, with no text after them.
    EXPECT_FALSE (readStateBinary ("VC2!\x0d\0\0\0", 8));          // header only
    EXPECT_FALSE (readStateBinary (nullptr, 100));

    auto wrongMagic = wrapText ("<Noctavelle/>");
    // Changing only the tag's last byte is enough to refuse the block.
    static_cast<char*> (wrongMagic.getData())[3] = '?';
    EXPECT_EQ (read (wrongMagic), nullptr);

    // A length past the end reads what is there.
    EXPECT_NE (read (wrapText ("<Noctavelle/>", 5000)), nullptr);

    // The fixed seed makes the random block the same on every run, so a failure can be reproduced.
    juce::Random random (1234);
    juce::MemoryBlock junk (1024);
    random.fillBitsRandomly (junk.getData(), junk.getSize());
    EXPECT_EQ (read (junk), nullptr);
}

TEST (StateValues, WritesTheStoredForms)
{
    juce::XmlElement e ("X");
    // The colour is written as a signed 32-bit value: 4280468830 − 4294967296 = −14498466.
    setColourAttribute (e, "colour", 0xFF22C55E);
    // The text is the float's full double expansion, 5.119999885559082. Read back as a float, it
    // is 5.12f again.
    setFloatAttribute (e, "zoom", 5.12f);
    setFloatAttribute (e, "width", 0.35f);
    setDoubleAttribute (e, "scroll", 55.0);
    // NaN is written as the text nan, but reading it returns the given default, the same as for an
    // absent attribute.
    setDoubleAttribute (e, "bad", std::numeric_limits<double>::quiet_NaN());
    setBoolAttribute (e, "on", true);
    setBoolAttribute (e, "off", false);
    setIntAttribute (e, "n", -7);

    EXPECT_EQ (e.getStringAttribute ("colour"), "-14498466");
    EXPECT_EQ (e.getStringAttribute ("zoom"), "5.119999885559082");
    EXPECT_EQ (e.getStringAttribute ("width"), "0.3499999940395355");
    EXPECT_EQ (e.getStringAttribute ("scroll"), "55.0");
    EXPECT_EQ (e.getStringAttribute ("bad"), "nan");
    EXPECT_EQ (e.getStringAttribute ("on"), "1");
    EXPECT_EQ (e.getStringAttribute ("off"), "0");
    EXPECT_EQ (e.getStringAttribute ("n"), "-7");

    EXPECT_EQ (readColourAttribute (e, "colour", 0), 0xFF22C55Eu);
    EXPECT_EQ (readFloatAttribute (e, "zoom", 0.0f), 5.12f);
    EXPECT_EQ (readDoubleAttribute (e, "bad", 3.0), 3.0);
    EXPECT_EQ (readDoubleAttribute (e, "absent", 3.0), 3.0);
}

TEST (StateValues, IntegersParseLikeTheStoredFormAndSaturate)
{
    // Spaces and a plus sign before the number are taken, and reading stops at the first
    // non-digit. Text that starts with no number, including a sign followed by a space, gives 0.
    // Values beyond the int range saturate at its ends.
    const struct { const char* text; int expected; } cases[] = {
        { "42", 42 }, { "  -17", -17 }, { "+8", 8 }, { "1000.7", 1000 }, { "12abc", 12 },
        { "abc", 0 }, { "", 0 }, { "- 5", 0 },
        { "2147483647", 2147483647 }, { "2147483648", 2147483647 },
        { "-2147483648", std::numeric_limits<int>::min() }, { "-99999999999999999999", std::numeric_limits<int>::min() },
    };
    for (const auto& c : cases)
        EXPECT_EQ (parseStateInt (c.text), c.expected) << c.text;

    // Colours written unsigned by another tool keep their bits.
    juce::XmlElement e ("X");
    // The unsigned decimal of 0xFF22C55E is above the int range.
    e.setAttribute ("c", "4280468830");
    EXPECT_EQ (readColourAttribute (e, "c", 0), 0xFF22C55Eu);
    // Read as an int limited to 0..127, the same text comes back as 127. An absent attribute gives
    // the default, 60.
    EXPECT_EQ (readIntAttribute (e, "c", 0, 0, 127), 127);
    EXPECT_EQ (readIntAttribute (e, "absent", 60, 0, 127), 60);
}
