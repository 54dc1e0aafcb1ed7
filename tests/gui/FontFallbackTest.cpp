#include <gtest/gtest.h>

#include <BinaryData.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/CharacterCoverage.h"
#include "editor/Fonts.h"
#include "editor/SymbolFallback.h"

namespace
{
constexpr float textHeight = 28.0f;

juce::Image render (const juce::String& text, const juce::Font& font)
{
    juce::Image image (juce::Image::ARGB, 240, 48, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    g.setFont (font);
    g.drawSingleLineText (text, 4, 36);
    return image;
}

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

bool hasInk (const juce::Image& image)
{
    return ! samePixels (image, juce::Image (juce::Image::ARGB, image.getWidth(), image.getHeight(), true));
}

// The outline of a whole line of text, straight from the typeface: the
// renderer's glyph cache, keyed by face name, cannot stand in for it.
juce::Path outlineOf (const juce::String& text, const juce::Font& font)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    juce::Path path;
    glyphs.createPath (path);
    return path;
}

struct Face
{
    const char* name;
    juce::Font (*make) (float);
    const char* data;
    int size;
};

const Face faces[] = {
    { "regular", makeRegularFont, BinaryData::InterRegular_otf, BinaryData::InterRegular_otfSize },
    { "bold", makeBoldFont, BinaryData::InterBold_otf, BinaryData::InterBold_otfSize },
};

// Inter itself, as the factories load it, without any fallback.
juce::Font plainInter (const Face& face)
{
    return juce::Font (juce::Typeface::createSystemTypefaceFor (face.data, (size_t) face.size)).withHeight (textHeight);
}

juce::Font symbolFace()
{
    return juce::Font (SymbolFallback::getSymbolTypeface()).withHeight (textHeight);
}

juce::String chars (std::initializer_list<juce::juce_wchar> codes)
{
    juce::String s;
    for (auto c : codes)
        s += juce::String::charToString (c);
    return s;
}

// A private-use code point neither embedded face has.
const auto unassigned = chars ({ 0xE200 });
} // namespace

TEST (FontFallback, CoverageComesFromTheCharacterMap)
{
    const CharacterCoverage inter (BinaryData::InterRegular_otf, (size_t) BinaryData::InterRegular_otfSize);
    const auto& symbols = SymbolFallback::getSymbolCoverage();

    for (juce::juce_wchar c : { 0x41, 0x7A, 0x20, 0x30, 0xE9, 0x2713 })
        EXPECT_TRUE (inter.contains (c)) << (int) c;
    for (juce::juce_wchar c : { 0x25BE, 0x266B, 0x2699, 0xE200, 0x10FFFF, 0x110000 })
        EXPECT_FALSE (inter.contains (c)) << (int) c;

    for (juce::juce_wchar c : { 0x25BE, 0x266B, 0x2699, 0x2713 })
        EXPECT_TRUE (symbols.contains (c)) << (int) c;
    EXPECT_FALSE (symbols.contains (0xE200));

    // Bytes that are no font file cover nothing, and do not crash.
    const char garbage[] = "not a font at all";
    EXPECT_TRUE (CharacterCoverage (garbage, sizeof (garbage)).isEmpty());
    EXPECT_TRUE (CharacterCoverage (nullptr, 0).isEmpty());
}

TEST (FontFallback, SymbolsInterLacksDrawFromTheSymbolFace)
{
    // No SymbolFallback lives here: the factories' fonts must not need one.
    for (const auto& face : faces)
    {
        const auto interBox = render (unassigned, plainInter (face));
        ASSERT_TRUE (hasInk (interBox));

        for (auto code : { 0x25BE, 0x266B, 0x2699 })
        {
            const auto symbol = chars ({ (juce::juce_wchar) code });
            const auto drawn = render (symbol, face.make (textHeight));
            EXPECT_TRUE (samePixels (drawn, render (symbol, symbolFace()))) << face.name << " " << code;
            EXPECT_FALSE (samePixels (drawn, interBox)) << face.name << " " << code;
        }
    }
}

TEST (FontFallback, TextInterCoversIsInterUnchanged)
{
    for (const auto& face : faces)
    {
        // Kerned pairs, digits, accents, and a character neither face has
        // (which keeps Inter's missing-glyph box).
        for (const auto& text : { juce::String ("AVATAR Wave, To 1.25 ms!"), juce::String::fromUTF8 (u8"Caf\u00e9 \u00fcber"),
                                  unassigned })
        {
            const auto ours = face.make (textHeight);
            const auto inter = plainInter (face);
            EXPECT_TRUE (outlineOf (text, ours) == outlineOf (text, inter)) << face.name << " " << text;
            EXPECT_FLOAT_EQ (ours.getStringWidthFloat (text), inter.getStringWidthFloat (text)) << face.name << " " << text;
            EXPECT_TRUE (samePixels (render (text, ours), render (text, inter))) << face.name << " " << text;
        }

        // Line metrics are Inter's, whatever the text holds.
        const auto ours = face.make (textHeight);
        EXPECT_FLOAT_EQ (ours.getAscent(), plainInter (face).getAscent());
        EXPECT_FLOAT_EQ (ours.getDescent(), plainInter (face).getDescent());
        EXPECT_FLOAT_EQ (ours.getHeightInPoints(), plainInter (face).getHeightInPoints());
    }
}

TEST (FontFallback, MixedTextMeasuresAsItsParts)
{
    const auto font = makeRegularFont (textHeight);
    const auto triangle = chars ({ 0x25BE });
    const auto notes = chars ({ 0x266B, 0x2699 });
    const auto mixed = "Synth " + triangle + " AV" + notes + "x";

    const float parts = font.getStringWidthFloat ("Synth ") + font.getStringWidthFloat (triangle)
                        + font.getStringWidthFloat (" AV") + font.getStringWidthFloat (notes)
                        + font.getStringWidthFloat ("x");
    EXPECT_NEAR (font.getStringWidthFloat (mixed), parts, 1.0e-3f);

    // The symbols measure as the symbol face does, not as Inter's box.
    EXPECT_NEAR (font.getStringWidthFloat (triangle), symbolFace().getStringWidthFloat (triangle), 1.0e-3f);
    EXPECT_NEAR (font.getStringWidthFloat (notes), symbolFace().getStringWidthFloat (notes), 1.0e-3f);

    // Glyphs are placed one per character, the last ending at the width.
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, mixed, 0.0f, 0.0f);
    ASSERT_EQ (glyphs.getNumGlyphs(), mixed.length());
    EXPECT_NEAR (glyphs.getGlyph (glyphs.getNumGlyphs() - 1).getRight(), parts, 1.0e-3f);
    for (int i = 1; i < glyphs.getNumGlyphs(); ++i)
        EXPECT_GE (glyphs.getGlyph (i).getLeft(), glyphs.getGlyph (i - 1).getLeft()) << i;

    // The symbol inside the line is the symbol face's, in place.
    const int at = mixed.indexOf (triangle);
    juce::Path inLine, alone;
    glyphs.getGlyph (at).createPath (inLine);
    juce::GlyphArrangement single;
    single.addLineOfText (symbolFace(), triangle, glyphs.getGlyph (at).getLeft(), 0.0f);
    single.createPath (alone);
    EXPECT_TRUE (inLine == alone);
}

// Every character beyond ASCII that the program's own texts use (labels,
// menus, buttons, status lines), in the faces those texts are drawn with:
// Inter from the factories, and the system's default face that menus, combo
// boxes and buttons use while the symbol fallback is the default look.
TEST (FontFallback, EveryCharacterOurTextsUseDrawsAGlyphNotABox)
{
    juce::SharedResourcePointer<SymbolFallback> fallback;
    juce::Typeface::clearTypefaceCache();

    const juce::juce_wchar used[] = { 0xA2, 0xB0, 0x2013, 0x2014, 0x2022, 0x203A, 0x2212, 0x25B2, 0x25B6,
                                      0x25B8, 0x25BC, 0x25BE, 0x25C0, 0x266B, 0x26A0, 0x2713, 0x27F3,
                                      0x1F3A5, 0x1F3B2, 0x1F4C2, 0x1F517 };
    const CharacterCoverage inter (BinaryData::InterRegular_otf, (size_t) BinaryData::InterRegular_otfSize);
    const auto noCharacter = chars ({ 0x10FFFE });

    for (const auto& font : { makeRegularFont (textHeight), makeBoldFont (textHeight), juce::Font (textHeight) })
    {
        const auto box = outlineOf (noCharacter, font);
        ASSERT_FALSE (box.isEmpty()) << font.getTypefaceName();
        for (auto c : used)
        {
            EXPECT_TRUE (inter.contains (c) || SymbolFallback::getSymbolCoverage().contains (c)) << std::hex << (int) c;
            const auto glyph = outlineOf (chars ({ c }), font);
            EXPECT_FALSE (glyph.isEmpty()) << font.getTypefaceName() << " " << std::hex << (int) c;
            EXPECT_FALSE (glyph == box) << font.getTypefaceName() << " " << std::hex << (int) c;
        }
    }

    // The texts that showed boxes: a menu item, a preset and a button.
    const juce::Font menuFont (17.0f);
    for (const auto* text : { "\xf0\x9f\x8e\xa5 Camera Settings...", "\xf0\x9f\x8e\xb2 Random", "\xf0\x9f\x93\x82" })
    {
        const auto line = juce::String::fromUTF8 (text);
        const auto pictograph = chars ({ line[0] });
        EXPECT_TRUE (outlineOf (pictograph, menuFont) == outlineOf (pictograph, symbolFace().withHeight (17.0f))) << line;
        EXPECT_GT (menuFont.getStringWidthFloat (line), menuFont.getStringWidthFloat (line.substring (1))) << line;
    }
}
