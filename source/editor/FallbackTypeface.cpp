/*
 * Presents two typefaces as one. A character is drawn from the fallback face only when the
 * fallback covers it and the primary does not, and all metrics come from the primary. Text is cut
 * into runs of characters that come from one face, and each run is measured or laid out by its own
 * face. Fallback glyph numbers are shifted up by fallbackGlyphBase so that outline and edge-table
 * requests can be sent back to the right face.
 */
#include "editor/FallbackTypeface.h"

FallbackTypeface::FallbackTypeface (juce::Typeface::Ptr primaryFace, CharacterCoverage primaryChars,
                                    juce::Typeface::Ptr fallbackFace, CharacterCoverage fallbackChars)
    : FallbackTypeface (std::move (primaryFace),
                        [chars = std::move (primaryChars)] (juce::juce_wchar c) { return chars.contains (c); },
                        std::move (fallbackFace), std::move (fallbackChars))
{
}

FallbackTypeface::FallbackTypeface (juce::Typeface::Ptr primaryFace, Covers covers,
                                    juce::Typeface::Ptr fallbackFace, CharacterCoverage fallbackChars)
    : Typeface (primaryFace->getName(), primaryFace->getStyle()),
      primary (std::move (primaryFace)),
      fallback (std::move (fallbackFace)),
      primaryCovers (std::move (covers)),
      fallbackCoverage (std::move (fallbackChars))
{
}

float FallbackTypeface::getAscent() const { return primary->getAscent(); }
float FallbackTypeface::getDescent() const { return primary->getDescent(); }
float FallbackTypeface::getHeightToPointsFactor() const { return primary->getHeightToPointsFactor(); }
bool FallbackTypeface::isHinted() const { return primary->isHinted(); }

bool FallbackTypeface::drawsFromFallback (juce::juce_wchar character) const noexcept
{
    // With no fallback face, every character comes from the primary.
    return fallback != nullptr && fallbackCoverage.contains (character) && ! primaryCovers (character);
}

// Calls callback (run, fromFallback) for each stretch of text drawn from one
// face, in order. Text drawn from one face alone is passed on uncopied.
template <typename RunCallback>
void FallbackTypeface::forEachRun (const juce::String& text, RunCallback&& callback) const
{
    auto runStart = text.getCharPointer();
    while (! runStart.isEmpty())
    {
        const bool fromFallback = drawsFromFallback (*runStart);
        auto runEnd = runStart;
        // The run grows while the characters keep drawing from the same face, so "ab" from the
        // primary followed by one fallback character gives two runs.
        while (! runEnd.isEmpty() && drawsFromFallback (*runEnd) == fromFallback)
            ++runEnd;

        if (runStart == text.getCharPointer() && runEnd.isEmpty())
            callback (text, fromFallback);
        else
            callback (juce::String (runStart, runEnd), fromFallback);

        runStart = runEnd;
    }
}

float FallbackTypeface::getStringWidth (const juce::String& text)
{
    // Kerning stays within a run: no pair spans the two faces.
    float width = 0.0f;
    forEachRun (text, [&] (const juce::String& run, bool fromFallback)
                { width += (fromFallback ? fallback : primary)->getStringWidth (run); });
    return width;
}

void FallbackTypeface::getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs,
                                          juce::Array<float>& xOffsets)
{
    float x = 0.0f;
    // xOffsets gets one leading 0 and then the end position of each glyph. Each run's offsets
    // start at 0, so they are shifted by the run's starting x: a primary run with 0, 5, 10
    // followed by a fallback run with 0, 8 gives 0, 5, 10, 18.
    xOffsets.add (x);

    forEachRun (text, [&] (const juce::String& run, bool fromFallback)
                {
                    juce::Array<int> runGlyphs;
                    juce::Array<float> runOffsets;
                    (fromFallback ? fallback : primary)->getGlyphPositions (run, runGlyphs, runOffsets);

                    for (int i = 0; i < runGlyphs.size(); ++i)
                    {
                        glyphs.add (fromFallback ? runGlyphs[i] + fallbackGlyphBase : runGlyphs[i]);
                        xOffsets.add (x + runOffsets[i + 1]);
                    }
                    x += runOffsets.isEmpty() ? 0.0f : runOffsets.getLast();
                });
}

bool FallbackTypeface::getOutlineForGlyph (int glyphNumber, juce::Path& path)
{
    // Glyph numbers at or above the base belong to the fallback and have the offset removed; with
    // no fallback face they go to the primary unchanged.
    if (glyphNumber >= fallbackGlyphBase && fallback != nullptr)
        return fallback->getOutlineForGlyph (glyphNumber - fallbackGlyphBase, path);
    return primary->getOutlineForGlyph (glyphNumber, path);
}

juce::EdgeTable* FallbackTypeface::getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform,
                                                         float fontHeight)
{
    if (glyphNumber >= fallbackGlyphBase && fallback != nullptr)
        return fallback->getEdgeTableForGlyph (glyphNumber - fallbackGlyphBase, transform, fontHeight);
    return primary->getEdgeTableForGlyph (glyphNumber, transform, fontHeight);
}
