/*
 * Reads a font's Unicode character map through FreeType into sorted inclusive ranges. Membership
 * is answered by binary search, and two coverages can be merged into one. The constructor walks
 * the map in ascending order, and add either extends a range or opens a new one, which keeps the
 * ranges sorted for contains and unionOf.
 */
#include "editor/CharacterCoverage.h"

#include <algorithm>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace
{
// Owns a FreeType library and a face on the caller's bytes for the duration
// of one scan; nothing of FreeType outlives the constructor.
struct ScopedFace
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    ScopedFace (const void* data, size_t size)
    {
        // On any failure the face stays null, which the coverage constructor takes as a font that
        // covers nothing.
        if (data == nullptr || size == 0 || FT_Init_FreeType (&library) != 0)
            return;

        if (FT_New_Memory_Face (library, static_cast<const FT_Byte*> (data), (FT_Long) size, 0, &face) != 0
            || FT_Select_Charmap (face, FT_ENCODING_UNICODE) != 0)
            face = nullptr;
    }

    ~ScopedFace()
    {
        if (face != nullptr)
            FT_Done_Face (face);
        if (library != nullptr)
            FT_Done_FreeType (library);
    }

    JUCE_DECLARE_NON_COPYABLE (ScopedFace)
};
} // namespace

CharacterCoverage::CharacterCoverage (const void* fontFileData, size_t fontFileDataSize)
{
    ScopedFace scoped (fontFileData, fontFileDataSize);
    if (scoped.face == nullptr)
        return;

    FT_UInt glyphIndex = 0;
    // FreeType sets the glyph index to 0 once the map has no more characters, which also ends the
    // loop at once for an empty map.
    for (auto code = FT_Get_First_Char (scoped.face, &glyphIndex); glyphIndex != 0;
         code = FT_Get_Next_Char (scoped.face, code, &glyphIndex))
        add ((juce::juce_wchar) code);
}

void CharacterCoverage::add (juce::juce_wchar character)
{
    // The map is walked in ascending order, so a character either extends
    // the last range or starts a new one.
    if (! ranges.empty() && ranges.back().second + 1 == character)
        ranges.back().second = character;
    else if (ranges.empty() || ranges.back().second < character)
        ranges.emplace_back (character, character);
}

bool CharacterCoverage::contains (juce::juce_wchar character) const noexcept
{
    const auto after = std::upper_bound (ranges.begin(), ranges.end(), character,
                                         [] (juce::juce_wchar c, const auto& range) { return c < range.first; });
    // upper_bound finds the first range that starts after the character, so only the range before
    // it can hold it. With 65..90 and 97..122, 100 falls in the second range and 95 lies past the
    // end of the first.
    return after != ranges.begin() && character <= std::prev (after)->second;
}

CharacterCoverage CharacterCoverage::unionOf (const CharacterCoverage& a, const CharacterCoverage& b)
{
    auto all = a.ranges;
    all.insert (all.end(), b.ranges.begin(), b.ranges.end());
    std::sort (all.begin(), all.end());

    CharacterCoverage result;
    for (const auto& range : all)
    {
        // Once sorted by start, a range joins the last one when it overlaps or touches it: 10..20
        // and 21..30 become 10..30.
        if (! result.ranges.empty() && range.first <= result.ranges.back().second + 1)
            result.ranges.back().second = std::max (result.ranges.back().second, range.second);
        else
            result.ranges.push_back (range);
    }
    return result;
}
