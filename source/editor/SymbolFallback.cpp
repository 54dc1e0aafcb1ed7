#include "editor/SymbolFallback.h"

#include <BinaryData.h>

SymbolFallback::SymbolFallback()
{
    juce::Font::setFallbackFontName (fallbackFontName);
    juce::Font::setFallbackFontStyle ("Book");
    juce::LookAndFeel::setDefaultLookAndFeel (this);
    // Typefaces cached before now were resolved without the fallback.
    juce::Typeface::clearTypefaceCache();
}

SymbolFallback::~SymbolFallback()
{
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == this)
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

juce::Typeface::Ptr SymbolFallback::getTypefaceForFont (const juce::Font& font)
{
    if (font.getTypefaceName() == fallbackFontName)
        return getSymbolTypeface();

    return LookAndFeel_V4::getTypefaceForFont (font);
}

juce::Typeface::Ptr SymbolFallback::getSymbolTypeface()
{
    static juce::Typeface::Ptr symbols = juce::Typeface::createSystemTypefaceFor (
        BinaryData::DejaVuSansSymbols_ttf, (size_t) BinaryData::DejaVuSansSymbols_ttfSize);
    return symbols;
}

const CharacterCoverage& SymbolFallback::getSymbolCoverage()
{
    static const CharacterCoverage coverage (BinaryData::DejaVuSansSymbols_ttf,
                                             (size_t) BinaryData::DejaVuSansSymbols_ttfSize);
    return coverage;
}
