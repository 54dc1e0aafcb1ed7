#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/CharacterCoverage.h"

// The default font may lack symbols such as "♫" or "▾". While one of these
// objects lives, it is the default look-and-feel and serves an embedded
// symbol face as the framework's fallback typeface, for text drawn in the
// default font. (Fonts from makeRegularFont / makeBoldFont draw from the same
// symbol face on their own: typefaces loaded from memory never consult the
// fallback.) Hold it through juce::SharedResourcePointer so every editor in
// the process shares one.
class SymbolFallback : public juce::LookAndFeel_V4
{
public:
    static constexpr const char* fallbackFontName = "Noctavelle Symbols";

    SymbolFallback();
    ~SymbolFallback() override;

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    static juce::Typeface::Ptr getSymbolTypeface();
    // The characters the symbol face really has a glyph for.
    static const CharacterCoverage& getSymbolCoverage();

private:
    JUCE_DECLARE_NON_COPYABLE (SymbolFallback)
};
