/*
 * Checks the font factories: makeRegularFont and makeBoldFont must return Inter at the asked
 * height with no extra styling, share one typeface per factory, clamp the height, and give visible
 * ink to symbols Inter lacks once a SymbolFallback exists. inkOf draws text in white on a clear
 * 96×48 image and counts the strongly covered pixels, so that bold against regular and symbol
 * against nothing are compared by amount of ink rather than by exact pixels.
 */
#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/Fonts.h"
#include "editor/SymbolFallback.h"

namespace
{
// Counts the pixels a text leaves on a clear image.
int inkOf (const juce::String& text, const juce::Font& font)
{
    juce::Image image (juce::Image::ARGB, 96, 48, true);
    {
        // The Graphics lives in its own block so that drawing is done with the image before its
        // pixels are counted.
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.setFont (font);
        g.drawSingleLineText (text, 4, 36);
    }

    // Only alpha above 64 of 255 counts, so faint antialiased rims add nothing; a pixel of alpha
    // 40 at a glyph's edge is ignored.
    int ink = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ink += image.getPixelAt (x, y).getAlpha() > 64 ? 1 : 0;
    return ink;
}
} // namespace

TEST (Fonts, FactoriesServeTheEmbeddedInterFaces)
{
    // The checks below expect the height of 14 back unchanged, with no extra kerning, no
    // horizontal stretch and no underline.
    const auto regular = makeRegularFont (14.0f);
    const auto bold = makeBoldFont (14.0f);

    EXPECT_TRUE (regular.getTypefaceName().startsWith ("Inter")) << regular.getTypefaceName();
    EXPECT_TRUE (bold.getTypefaceName().startsWith ("Inter")) << bold.getTypefaceName();
    EXPECT_FLOAT_EQ (regular.getHeight(), 14.0f);
    EXPECT_FLOAT_EQ (regular.getExtraKerningFactor(), 0.0f);
    EXPECT_FLOAT_EQ (regular.getHorizontalScale(), 1.0f);
    EXPECT_FALSE (regular.isUnderlined());

    // One typeface per factory, shared by every font it returns.
    EXPECT_EQ (makeRegularFont (30.0f).getTypefacePtr().get(), regular.getTypefacePtr().get());
    EXPECT_EQ (makeBoldFont (30.0f).getTypefacePtr().get(), bold.getTypefacePtr().get());
    EXPECT_NE (regular.getTypefacePtr().get(), bold.getTypefacePtr().get());

    // Bold strokes leave more ink.
    EXPECT_GT (inkOf ("Wave", makeBoldFont (28.0f)), inkOf ("Wave", makeRegularFont (28.0f)));
}

TEST (Fonts, HeightIsClamped)
{
    // Heights are held within 0.1 to 10000: 0 and -5 both become 0.1, and 20000 becomes 10000.
    EXPECT_FLOAT_EQ (makeRegularFont (0.0f).getHeight(), 0.1f);
    EXPECT_FLOAT_EQ (makeRegularFont (-5.0f).getHeight(), 0.1f);
    EXPECT_FLOAT_EQ (makeBoldFont (20000.0f).getHeight(), 10000.0f);
}

TEST (Fonts, SymbolsInterLacksComeFromTheFallbackFace)
{
    // The pointer keeps a SymbolFallback alive for this test, and the cache is cleared so that
    // fonts made below are looked up with the fallback in place rather than taken from faces
    // cached before it existed.
    juce::SharedResourcePointer<SymbolFallback> fallback;
    juce::Typeface::clearTypefaceCache();

    for (const auto* symbol : { u8"\u2713", u8"\u25BE" })
    {
        // More than 8 inked pixels at height 28 means a glyph was drawn, not nothing.
        EXPECT_GT (inkOf (juce::String::fromUTF8 (symbol), makeRegularFont (28.0f)), 8) << symbol;
        EXPECT_GT (inkOf (juce::String::fromUTF8 (symbol), makeBoldFont (28.0f)), 8) << symbol;
    }
}
