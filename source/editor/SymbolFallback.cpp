#include "editor/SymbolFallback.h"

#include <BinaryData.h>

#include "editor/DrawnCoverage.h"
#include "editor/FallbackTypeface.h"

namespace
{
const CharacterCoverage& dejaVuCoverage()
{
    static const CharacterCoverage coverage (BinaryData::DejaVuSansSymbols_ttf,
                                             (size_t) BinaryData::DejaVuSansSymbols_ttfSize);
    return coverage;
}

const CharacterCoverage& pictographCoverage()
{
    static const CharacterCoverage coverage (BinaryData::SymbolaPictographs_ttf,
                                             (size_t) BinaryData::SymbolaPictographs_ttfSize);
    return coverage;
}
} // namespace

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

    // A face the system loads draws its own box for a character it lacks and
    // never asks the framework's fallback, so the symbols are laid behind it
    // here, for every text drawn in a default font (menus, buttons, boxes).
    auto face = LookAndFeel_V4::getTypefaceForFont (font);
    if (face == nullptr)
        return face;
    auto covers = std::make_shared<DrawnCoverage> (face);
    return new FallbackTypeface (face, [covers] (juce::juce_wchar c) { return covers->contains (c); },
                                 getSymbolTypeface(), getSymbolCoverage());
}

juce::Typeface::Ptr SymbolFallback::getSymbolTypeface()
{
    // DejaVu's symbols first, then the pictographs it lacks.
    static juce::Typeface::Ptr symbols = new FallbackTypeface (
        juce::Typeface::createSystemTypefaceFor (BinaryData::DejaVuSansSymbols_ttf,
                                                 (size_t) BinaryData::DejaVuSansSymbols_ttfSize),
        dejaVuCoverage(),
        juce::Typeface::createSystemTypefaceFor (BinaryData::SymbolaPictographs_ttf,
                                                 (size_t) BinaryData::SymbolaPictographs_ttfSize),
        pictographCoverage());
    return symbols;
}

const CharacterCoverage& SymbolFallback::getSymbolCoverage()
{
    static const auto coverage = CharacterCoverage::unionOf (dejaVuCoverage(), pictographCoverage());
    return coverage;
}
