/*
 * Exercises SafeMarkup's screens and parsers. The screens take a pointer, a length and a byte
 * limit and accept or refuse XML and JSON text. For XML they refuse instructions, comments or
 * CDATA inside or after the root, DOCTYPE, bad UTF-8, NUL, unbalanced closes, attribute forms a
 * tag reader could split differently, and nesting past maxDepth. For JSON they bound nesting
 * outside strings and the digit counts of numbers. parseXml returns null and parseJson a void var
 * for refused text, including inputs found by fuzzers.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/SafeMarkup.h"

namespace
{
// Opens depth times, then closes: ("<a>", "</a>", 2) gives "<a><a></a></a>".
std::string nested (const std::string& open, const std::string& close, int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += open;
    for (int i = 0; i < depth; ++i)
        text += close;
    return text;
}

// A 1 MiB limit, so size never decides these cases.
bool safeXml (const std::string& text) { return SafeMarkup::isSafeXml (text.data(), text.size(), 1 << 20); }
bool safeJson (const std::string& text) { return SafeMarkup::isSafeJson (text.data(), text.size(), 1 << 20); }
} // namespace

TEST (SafeMarkup, XmlScreenKeepsOurDocumentsAndRefusesWhatTheParserMishandles)
{
    // Accepted: a declaration, comments before the root, CRLF, '>' in text, spaces around '=' and
    // entity references in values.
    for (const char* const text : { "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Noctavelle a=\"x &gt; y / z's\"><Notes/></Noctavelle>",
                                    "<!-- before --><a><b>text &amp; more > less</b><c x=\"1\" y = \"2\" /></a>",
                                    "<?xml version=\"1.0\"?>\r\n<PLUGIN name=\"Synth\"/>\n" })
        EXPECT_TRUE (safeXml (text)) << text;

    // Exactly maxDepth levels pass and maxDepth + 1 fail, so the depth limit is inclusive.
    EXPECT_TRUE (safeXml (nested ("<a>", "</a>", SafeMarkup::maxDepth)));

    for (const std::string& text : { std::string ("<a><?x?>b</a>"),        // processing instruction inside
                                    std::string ("<a><!-- c --></a>"),     // comment inside
                                    std::string ("<a/><?late?>"),          // instruction after the root
                                    std::string ("<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>"),
                                    std::string ("<a><![CDATA[x]]></a>"),
                                    std::string ("<a b=\"unterminated"), std::string ("<?never ends"),
                                    std::string ("<a>\0</a>", 8),          // NUL
                                    std::string ("<a b=\"\xc3\x28\"/>"),   // not UTF-8
                                    std::string ("</a>"),                  // closes more than it opened
                                    std::string ("<a/><!-- after -->"),
                                    // Tags the reader would take apart differently: a '>' or
                                    // "/>" inside a value, single quotes, a stray character.
                                    std::string ("<a b=\"/>\"><a b=\"/>\"></a></a>"),
                                    std::string ("<a b='/>'></a>"), std::string ("<a b=\"1\" ~=\"2\"/>"),
                                    std::string ("<a b=1/>"), std::string ("<a b=\"x\"?></a>"),
                                    std::string ("<a>x<?<b/></a>"),
                                    nested ("<a>", "</a>", SafeMarkup::maxDepth + 1) })
        EXPECT_FALSE (safeXml (text)) << text.substr (0, 60);

    // The document is 3 + 100 + 4 = 107 bytes; a limit of 107 passes and 106 fails, so the limit
    // is an inclusive maximum size.
    const std::string big = "<a>" + std::string (100, 'x') + "</a>";
    EXPECT_TRUE (SafeMarkup::isSafeXml (big.data(), big.size(), big.size()));
    EXPECT_FALSE (SafeMarkup::isSafeXml (big.data(), big.size(), big.size() - 1));
}

TEST (SafeMarkup, JsonScreenLimitsNestingOutsideStrings)
{
    // Brackets inside strings do not count toward depth, an escaped quote does not end the string,
    // and "\\" ends on the escaped backslash.
    EXPECT_TRUE (safeJson (R"({"a": [1, {"b": "[[[[ in a string \" ]]"}], "c": "\\"})"));
    EXPECT_TRUE (safeJson (nested ("[", "]", SafeMarkup::maxDepth)));
    EXPECT_TRUE (safeJson ("\"" + std::string (100000, '[') + "\""));

    EXPECT_FALSE (safeJson (nested ("[", "]", SafeMarkup::maxDepth + 1)));
    // Object nesting counts the same as array nesting.
    EXPECT_FALSE (safeJson (nested ("{\"a\":", "}", SafeMarkup::maxDepth + 1)));
    EXPECT_FALSE (safeJson ("{\"a\": \"\xff\"}"));

    // The framework's reader overflows on long integer parts and exponents.
    EXPECT_TRUE (safeJson ("[123456789012345678, -123456789012345678, 0.12345678901234567890123, 1.5e-300, 2E+999999]"));
    // The accepted and refused cases bracket the limits: 18-digit integer parts and 6-digit
    // exponents pass, while 19-digit parts and 7-digit exponents fail; long fractions pass.
    for (const std::string text : { "[1234567890123456789]", "[-7777777777777777777]", "{\"k\": 7777777777777777777.5}",
                                    "[1e9999999]", "[1.5E-1234567]" })
        EXPECT_FALSE (safeJson (text)) << text;
    // The length 3 keeps the NUL after a valid object, and that byte alone causes the refusal.
    EXPECT_FALSE (safeJson (std::string ("{}\0", 3)));
}

TEST (SafeMarkup, ParsersReturnNothingForRefusedText)
{
    const std::string good = "<a><b/></a>";
    const auto xml = SafeMarkup::parseXml (good.data(), good.size(), 1024);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getNumChildElements(), 1);

    // An instruction inside an element makes parseXml return null.
    const std::string hang = "<a><?x?>b</a>";
    EXPECT_EQ (SafeMarkup::parseXml (hang.data(), hang.size(), 1024), nullptr);

    const std::string json = R"({"k": [1, 2]})";
    // The parsed object's "k" member is a two-element array.
    EXPECT_EQ (SafeMarkup::parseJson (json.data(), json.size(), 1024)["k"].size(), 2);

    const auto deep = nested ("[", "]", 100000);
    // 100000 levels exceed maxDepth, so the parser returns void.
    EXPECT_TRUE (SafeMarkup::parseJson (deep.data(), deep.size(), 1 << 20).isVoid());
}

TEST (SafeMarkup, InputsTheFuzzersFoundAreRefused)
{
    // A note list whose tags the reader takes apart differently from a
    // quote-counting scan: the instruction it reaches inside an element hung it.
    const std::string hung (
        "<Notes><Note nn=\"60\" start=\"1.0\" len=\"10 \"v.el=\"100\" relVel=\"64\">\" hix=\"-0.1\" hiy=\"0.0"
        "\" hs=\"4\" gap=\"0.1\" curve=\"1\" rl1.0\"><CSP t=\"0.0\" p=\"1.0\"/><CVP t=\"0.0\"\xd9""\x8f""=\"1"
        ".0P \"=t0.0\" p=\"1.0\" hix=\"0.1\"/><CGP t=\"0.0\" p=\"1.0\"/0><?<CSlice t=\"0.0\"/><CSlace t=\"0.5"
        "\"/\" p1=\"0.5\" cy=\"2.\" slices=\"4\" gap=\"0.1\" curve=\"1\" rl1.0\"><CSP t=\"0.0\" p=\"1.0\"/><C"
        "?>VP t=\"0.0\"\xd9""\x8f""=\"1.0\" hix=\"0.1\"/><CGP t=\" hix=\"0.1\"/><CGP t=\"0.0\" p=\"1.0\"/6\" "
        "colB=\"ff654321\" ghosted?\"1\" lineW=\"2.0\"><Chop mode=\"1\" slices=\"4\" gip=\"0.1\" curve=\"1\" "
        "rl1.0\"><CSP t=\"0.0\" p=\"1.0\"/><CVP t=\"0.0\"\xd9""\x8f""10\"t P=.=\"0.0\"p=\"1. p=\"1.0\" hix=\""
        "0.1\"/><CGP t=\"0.0\" p=\"1.0\"/0><CS0lice t=\"0.0\"/><CSlace t=\"0.5\"/><CSlice t=\"1.0\"/><CRG s="
        "\"0.0\" e=\"0.5\"/><CRG s=\"0.5\" e=\"1.0\"/></Chop></Note></Notes>");
    // Pins the exact byte count so that the literal, with its raw bytes and split segments, stays
    // the input that was found.
    EXPECT_EQ (hung.size(), 716u);
    EXPECT_EQ (SafeMarkup::parseXml (hung.data(), hung.size(), 1 << 20), nullptr);

    // A hexadecimal reference the reader ends by skipping one more character:
    // here the end of the text (it read on past the buffer), in a value the
    // closing quote.
    for (const auto& unended : { std::string ("<Notes\n> \"6&#X8"), std::string ("<a b=\"&#x41\"/>"),
                                       std::string ("<a>&#x41 </a>"), std::string ("<a>&bogus;</a>") })
        EXPECT_EQ (SafeMarkup::parseXml (unended.data(), unended.size(), 1 << 20), nullptr) << unended;
    // Named references, including "&LT;", and decimal and hexadecimal ones still parse when each
    // is properly ended.
    const std::string references = "<a b=\"&amp;&LT;&#228;&#x1F3B5;\">&quot;&apos;&gt;&#65;</a>";
    EXPECT_NE (SafeMarkup::parseXml (references.data(), references.size(), 1 << 20), nullptr);

    // The "/>" inside a quoted value would let a different tag reading expose the instruction, so
    // the text is refused.
    const std::string hidden = "<a><b =\"/><?y?>z\"/></a>";
    EXPECT_EQ (SafeMarkup::parseXml (hidden.data(), hidden.size(), 1 << 20), nullptr);

    // Overflowed the JSON reader's 64-bit integer.
    const std::string overflow = R"({"shortcuts": {"toolCut":777777777777777777777777777777777777777 {"key": "x"}, "to: *alt", "quickJoin": "sh/ft"}})";
    // The 39-digit integer, past the reader's 64-bit range, makes parsing return void.
    EXPECT_TRUE (SafeMarkup::parseJson (overflow.data(), overflow.size(), 1 << 20).isVoid());
}
