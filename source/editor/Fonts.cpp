#include "editor/Fonts.h"

#include <BinaryData.h>

#include "editor/FallbackTypeface.h"
#include "editor/SymbolFallback.h"

namespace
{
// Inter from the embedded file, with the symbols it lacks drawn from the
// embedded symbol face.
juce::Typeface::Ptr makeInterWithSymbols (const char* data, int size)
{
    auto inter = juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
    return new FallbackTypeface (inter, CharacterCoverage (data, (size_t) size),
                                 SymbolFallback::getSymbolTypeface(), SymbolFallback::getSymbolCoverage());
}

juce::Font makeFont (const juce::Typeface::Ptr& typeface, float height)
{
    // Built around the typeface itself, not its name, so no look-and-feel can
    // swap the face.
    juce::Font font (typeface);
    font.setHeight (juce::jlimit (0.1f, 10000.0f, height));
    font.setExtraKerningFactor (0.0f);
    font.setHorizontalScale (1.0f);
    font.setUnderline (false);
    return font;
}
} // namespace

juce::Font makeRegularFont (float height)
{
    static const auto regular = makeInterWithSymbols (BinaryData::InterRegular_otf, BinaryData::InterRegular_otfSize);
    return makeFont (regular, height);
}

juce::Font makeBoldFont (float height)
{
    static const auto bold = makeInterWithSymbols (BinaryData::InterBold_otf, BinaryData::InterBold_otfSize);
    return makeFont (bold, height);
}
