/*
 * Draws text with the embedded Inter face into an off-screen image and counts the bright pixels,
 * to check that symbols Inter lacks still leave ink. Those symbols are taken from the typeface
 * SymbolFallback provides, while ordinary letters still come from Inter.
 */
#include <gtest/gtest.h>

#include <BinaryData.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/SymbolFallback.h"

namespace
{
// Counts the pixels a text leaves on a clear image.
int inkOf (const juce::String& text, const juce::Font& font)
{
    // Cleared to transparent, so every counted pixel comes from the drawn text.
    juce::Image image (juce::Image::ARGB, 64, 40, true);
    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.setFont (font);
        g.drawSingleLineText (text, 4, 30);
    }

    // Only pixels with alpha above 64 count, so a faint antialiased fringe alone does not pass as
    // a drawn glyph.
    int ink = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ink += image.getPixelAt (x, y).getAlpha() > 64 ? 1 : 0;
    return ink;
}

juce::Font interFont()
{
    // Static, so the typeface is built from the embedded font data once and shared by every call.
    static auto inter = juce::Typeface::createSystemTypefaceFor (BinaryData::InterRegular_otf,
                                                                  (size_t) BinaryData::InterRegular_otfSize);
    return juce::Font (inter).withHeight (28.0f);
}
} // namespace

TEST (SymbolFallback, SymbolsInterLacksAreDrawnFromTheFallbackFace)
{
    juce::SharedResourcePointer<SymbolFallback> fallback;
    // Emptying the cache while the shared fallback is held makes the next lookups resolve against
    // it.
    juce::Typeface::clearTypefaceCache();

    // The fallback is our embedded face, not whatever the machine has installed.
    ASSERT_NE (SymbolFallback::getSymbolTypeface(), nullptr);
    // A font built from the fallback name and style must resolve to the very typeface object
    // SymbolFallback hands out.
    const juce::Font fallbackFont (juce::Font::getFallbackFontName(), juce::Font::getFallbackFontStyle(), 10.0f);
    EXPECT_EQ (fallbackFont.getTypefacePtr().get(), SymbolFallback::getSymbolTypeface().get());

    // Each of the four symbols must leave more than 8 bright pixels in the 64x40 image.
    for (const auto* symbol : { u8"\u2713", u8"\u25BE", u8"\u00A2", u8"\u266A" })
        EXPECT_GT (inkOf (juce::String::fromUTF8 (symbol), interFont()), 8) << symbol;

    // Ordinary letters still come from Inter itself.
    EXPECT_GT (inkOf ("Ag", interFont()), 8);
}
