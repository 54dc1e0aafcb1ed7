#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

#include "editor/CharacterCoverage.h"

// A typeface that draws each character from its primary face when that face
// really covers it, and otherwise from a fallback face that does. A character
// neither covers keeps the primary face's missing-glyph box. Lines keep the
// primary face's metrics, so text lays out exactly as with the primary alone.
//
// Typefaces loaded from memory never consult the framework's fallback: they
// answer a character they lack with their own box. This wraps one and decides
// coverage from the font files' character maps instead.
class FallbackTypeface : public juce::Typeface
{
public:
    using Covers = std::function<bool (juce::juce_wchar)>;

    FallbackTypeface (juce::Typeface::Ptr primaryFace, CharacterCoverage primaryCoverage,
                      juce::Typeface::Ptr fallbackFace, CharacterCoverage fallbackCoverage);
    // For a primary face whose file we do not hold: `primaryCovers` answers
    // for it.
    FallbackTypeface (juce::Typeface::Ptr primaryFace, Covers primaryCovers,
                      juce::Typeface::Ptr fallbackFace, CharacterCoverage fallbackCoverage);

    float getAscent() const override;
    float getDescent() const override;
    float getHeightToPointsFactor() const override;
    float getStringWidth (const juce::String& text) override;
    void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override;
    bool getOutlineForGlyph (int glyphNumber, juce::Path& path) override;
    juce::EdgeTable* getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform,
                                           float fontHeight) override;
    bool isHinted() const override;

private:
    // Glyphs of the fallback face are numbered from here on, past every code
    // point. The renderer caches glyphs by typeface name and glyph number, and
    // this typeface carries the primary face's name: a primary glyph shares
    // its number (and its identical shape), a fallback glyph never does.
    static constexpr int fallbackGlyphBase = 0x110000;

    juce::Typeface::Ptr primary, fallback;
    Covers primaryCovers;
    CharacterCoverage fallbackCoverage;

    bool drawsFromFallback (juce::juce_wchar character) const noexcept;

    template <typename RunCallback>
    void forEachRun (const juce::String& text, RunCallback&& callback) const;
};
