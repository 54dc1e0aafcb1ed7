#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The framework finds no glyphs outside the typeface a text is drawn with, so
// texts such as "✓" or "▾" would draw as empty boxes in Inter. While one of
// these objects lives, it is the default look-and-feel and serves an embedded
// symbol face as the framework's fallback typeface. Hold it through
// juce::SharedResourcePointer so every editor in the process shares one.
class SymbolFallback : public juce::LookAndFeel_V4
{
public:
    static constexpr const char* fallbackFontName = "Noctavelle Symbols";

    SymbolFallback();
    ~SymbolFallback() override;

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    static juce::Typeface::Ptr getSymbolTypeface();

private:
    JUCE_DECLARE_NON_COPYABLE (SymbolFallback)
};
