/*
 * Checks the hand-written text path for state against the framework's XmlElement writer and
 * reader. StateDoubleText must format doubles as setDoubleAttribute does, and writeNotesText must
 * give the writer's single-line text. A streamed Notes child must leave the wrapper's bytes
 * unchanged, and parseStateDouble and NotesTextReader must read what the framework reads. Random
 * inputs use fixed seeds, so each run sees the same values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "engine/BlockTextWriter.h"
#include "engine/NoteXml.h"
#include "engine/NotesTextReader.h"
#include "engine/StateBinary.h"
#include "engine/StateDoubleText.h"
#include "engine/StateValues.h"

// The state's notes are saved as text made without the framework's writer;
// stored states depend on that text being the writer's, byte for byte.
namespace
{
// The reference text is a double formatted by setDoubleAttribute and read back as the attribute
// string.
std::string viaFramework (double value)
{
    juce::XmlElement e ("a");
    setDoubleAttribute (e, "v", value);
    return e.getStringAttribute ("v").toStdString();
}

std::string direct (double value)
{
    std::string text;
    StateDoubleText::append (text, value);
    return text;
}

// The seed fixes the notes, so the same seed gives the same notes. The count must be at least 2,
// because the first two notes get a NaN start and an infinite length.
std::vector<NoteData> variedNotes (int count, unsigned seed)
{
    std::mt19937 random (seed);
    std::uniform_real_distribution<double> unit (0.0, 1.0);
    std::uniform_int_distribution<int> exponent (-12, 12);
    // (u − 0.3) × 10^e, with e in −12..12, gives both signs across 25 decades; for example, u =
    // 0.8 and e = 3 give 500.
    const auto anyDouble = [&] { return (unit (random) - 0.3) * std::pow (10.0, exponent (random)); };
    const auto point = [&] { return PitchPoint { unit (random), anyDouble(), anyDouble(), 0.0, unit (random), 0.0, unit (random) < 0.5 }; };

    std::vector<NoteData> notes;
    for (int i = 0; i < count; ++i)
    {
        NoteData n;
        n.noteNumber = i % 128;
        n.startBeat = anyDouble();
        n.lengthBeats = unit (random) * 8.0;
        // The remainders of i by 3, 4, 5, 6 and 7 switch the optional parts on and off. The notes
        // therefore cover many mixes of colour, ghosting, line width (−1 when unset), point
        // counts, LFOs and chops.
        n.hasColour = i % 3 == 0;
        n.colA = 0xff000000u + (std::uint32_t) i;
        n.ghosted = i % 4 == 0;
        n.lineW = i % 5 == 0 ? (float) unit (random) * 4.0f : -1.0f;
        n.hasPointColour = i % 7 == 0;
        for (int k = 0; k < i % 6; ++k)
            n.pitchPoints.push_back (point());
        n.pressurePoints = { { 0.0, unit (random) }, { 1.0, unit (random) } };
        if (i % 3 == 1)
        {
            PitchLfo lfo;
            lfo.SP = { point(), point() };
            lfo.GP = { point() };
            lfo.perp = true;
            n.pitchLfos.push_back (lfo);
            ExprLfo expr;
            expr.ai0 = 2;
            expr.EAP = { point() };
            n.exprLfos.push_back (expr);
        }
        if (i % 5 == 2)
        {
            n.hasChop = true;
            n.chop.mode = 1;
            n.chop.CSlice = { 0.0, unit (random), 1.0 };
            n.chop.CRG = { { 0.0, 0.5 } };
            n.chop.CVP = { point() };
        }
        notes.push_back (n);
    }
    notes[0].startBeat = std::numeric_limits<double>::quiet_NaN();
    notes[1].lengthBeats = std::numeric_limits<double>::infinity();
    return notes;
}
} // namespace

TEST (StateText, DoublesReadAsTheFrameworkWritesThem)
{
    // Signed zeros, the limits of double, subnormals, infinities and NaNs of both signs, plus the
    // rounding cases listed below.
    const double special[] = { 0.0, -0.0, 1.0, -1.0, 0.5, 0.1, 1.0 / 3.0, 2.0 / 3.0, 100.0, 123456.789, 999999.999,
                               1.0e6, -1.0e6, 1.0e-5, 1.1e-5, 0.99999e-5, 9.999999e5, 1.0e300, -1.0e-300, 5e-324,
                               std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(),
                               std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
                               2147483647.0, -2147483648.0, 0.05, 0.25, 3.5, 1e21, 123.0e-7,
                               // rounding carries, ties and the edges of each number of places
                               9.9999999999999982, 99999.999999999985, 999999.99999999988, 0.00099999999999999998,
                               1.0000000000000002, 0.1 + 0.2, 1e-4, 1e-3, 0.0001220703125, 1.00000000000000055,
                               0.00001000000000000001, 0.000010000000000000002, -0.7500000000000001, 123456.5 };
    for (const double value : special)
        EXPECT_EQ (direct (value), viaFramework (value)) << value;

    std::mt19937_64 random (20261213);
    std::uniform_real_distribution<double> unit (-1.0, 1.0);
    std::uniform_int_distribution<int> exponent (-25, 25);
    std::uniform_int_distribution<int> integer (-1000000, 1000000);
    for (int i = 0; i < 100000; ++i)
    {
        const double value = unit (random) * std::pow (10.0, exponent (random));
        // ASSERT stops at the first mismatch instead of reporting up to 200000 of them.
        ASSERT_EQ (direct (value), viaFramework (value)) << value;
        // Even steps give integers and odd steps give eighths, for example 5 / 8 = 0.625; a double
        // holds both exactly.
        const double whole = integer (random) / (i % 2 == 0 ? 1.0 : 8.0);
        ASSERT_EQ (direct (whole), viaFramework (whole)) << whole;
    }
}

TEST (StateText, NotesTextIsTheWritersOneLineText)
{
    const auto notes = variedNotes (300, 7);
    // The reference: the notes built as XML and printed on one line without a header.
    const auto expected = createNotesXml (notes)->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    std::string text;
    writeNotesText (notes, text);
    EXPECT_EQ (text, expected.toStdString());

    std::string empty;
    // With no notes, the text is the self-closing element.
    writeNotesText ({}, empty);
    EXPECT_EQ (empty, "<Notes/>");
}

TEST (StateText, StateWithNotesAsTextHasTheWrappersBytes)
{
    const auto notes = variedNotes (40, 3);
    juce::XmlElement root (stateRootTag);
    root.setAttribute ("version", "1 & <2>");
    root.createNewChildElement ("HostedPlugin")->addTextElement ("a < b");
    root.addChildElement (createNotesXml (notes).release());
    root.createNewChildElement ("Theme")->setAttribute ("x", 1.5);

    juce::MemoryBlock expected;
    writeStateBinary (root, expected);

    juce::MemoryBlock actual;
    // The block is filled first to show that its old contents are replaced.
    actual.append ("old contents", 12);
    // Only the Notes child comes from writeNotesText. The other children and the root's version
    // attribute, all with text that needs escaping, surround it, so any difference in that text or
    // in the length field shows in the comparison.
    writeStateBinary (root, *root.getChildByName ("Notes"), [&notes] (BlockTextWriter& out) { writeNotesText (notes, out); },
                      16, actual); // a short guess: the block grows as it must
    EXPECT_EQ (actual, expected);
}

TEST (StateText, NumbersReadAsTheFrameworkReadsThem)
{
    // Plain numbers take a faster path than the framework's reader; both
    // must give the same double, bit for bit, sign of zero included.
    const auto same = [] (const std::string& text)
    {
        const double framework = juce::String (text).getDoubleValue();
        const double own = parseStateDouble (StateValueText { text.c_str(), text.c_str() + text.size() });
        // memcmp compares bit patterns, so 0 and −0 count as different, while NaNs are accepted
        // whatever their bits.
        return std::memcmp (&framework, &own, sizeof (double)) == 0 || (std::isnan (framework) && std::isnan (own));
    };

    // Signed and leading zeros, values that underflow or overflow, more digits than a double
    // keeps, exponent spellings, and malformed or partial text.
    const char* const odd[] = { "-0", "0", "-0.0", "-000", "0.0", "00012.5", "1e-309", "1e-308", "4.9e-324",
                                "1e308", "1.7976931348623157e308", "1.8e308", "0.000000000000000000001234",
                                "123456789012345678901", "12345678901234567.5", "1.5e+3", "1.5E3", ".5", "5.", "1e",
                                "1e+", "+5", " 5", "-", "", "nan", "-inf", "1.5x", "2e2e2", "1e0000000000000007",
                                "0.99999999999999999", "9007199254740993", "1e300", "1e-300", "1e301", "123.0e-7" };
    for (const std::string text : odd)
        EXPECT_TRUE (same (text)) << text;

    std::mt19937_64 random (20261214);
    std::uniform_real_distribution<double> unit (-1.0, 1.0);
    std::uniform_int_distribution<int> exponent (-30, 30);
    for (int i = 0; i < 100000; ++i)
    {
        std::string text;
        // The text is written the way StateDoubleText writes it, spread over 10^−30..10^30.
        StateDoubleText::append (text, unit (random) * std::pow (10.0, exponent (random)));
        ASSERT_TRUE (same (text)) << text;
    }
}

TEST (StateText, WrittenNotesReadAsTheFrameworkReadsThem)
{
    // Reading clamps what is out of range and, like the framework's reader,
    // keeps 18 digits of a number: the text may change on a first reading,
    // but both readers always read the same notes.
    auto text = [] {
        std::string written;
        writeNotesText (variedNotes (500, 11), written);
        return written;
    }();

    // The second pass starts from the text the first pass wrote. It checks that both readers still
    // agree when reading text that has already been read once.
    for (int pass = 0; pass < 2; ++pass)
    {
        const auto own = NotesTextReader::read (text.data(), text.size());
        // The reference: the framework parses the XML and readNotesXml turns it into notes.
        const auto viaFramework = readNotesXml (*juce::parseXML (juce::String::fromUTF8 (text.data(), (int) text.size())));
        ASSERT_TRUE (own && viaFramework);

        std::vector<NoteData> ownNotes;
        for (const auto& note : *own)
            ownNotes.push_back (*note);
        std::string ownText, frameworkText;
        writeNotesText (ownNotes, ownText);
        writeNotesText (*viaFramework, frameworkText);
        // EXPECT_TRUE on the comparison keeps a failure from printing both long texts in full.
        EXPECT_TRUE (ownText == frameworkText) << "pass " << pass;
        text = ownText;
    }
}
