#include "editor/Fonts.h"

#include <BinaryData.h>

namespace
{
juce::Font makeFont (const juce::Typeface::Ptr& typeface, float height)
{
    // Built around the typeface itself, not its name, so no look-and-feel can
    // swap the face; glyphs it lacks still go through the fallback typeface.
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
    static const juce::Typeface::Ptr regular = juce::Typeface::createSystemTypefaceFor (
        BinaryData::InterRegular_otf, (size_t) BinaryData::InterRegular_otfSize);
    return makeFont (regular, height);
}

juce::Font makeBoldFont (float height)
{
    static const juce::Typeface::Ptr bold = juce::Typeface::createSystemTypefaceFor (
        BinaryData::InterBold_otf, (size_t) BinaryData::InterBold_otfSize);
    return makeFont (bold, height);
}
