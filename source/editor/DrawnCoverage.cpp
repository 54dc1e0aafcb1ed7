#include "editor/DrawnCoverage.h"

namespace
{
// A noncharacter: no font maps it, so every face draws its box for it.
constexpr juce::juce_wchar noCharacter = 0x10FFFE;

juce::Path outlineOf (juce::Typeface& face, juce::juce_wchar character)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    face.getGlyphPositions (juce::String::charToString (character), glyphs, offsets);
    juce::Path path;
    if (! glyphs.isEmpty())
        face.getOutlineForGlyph (glyphs.getFirst(), path);
    return path;
}
} // namespace

DrawnCoverage::DrawnCoverage (juce::Typeface::Ptr typeface)
    : face (std::move (typeface)),
      missingBox (face != nullptr ? outlineOf (*face, noCharacter) : juce::Path())
{
}

bool DrawnCoverage::contains (juce::juce_wchar character) const
{
    // Every face we may get has the printable ASCII letters.
    if (face == nullptr || character < 0x80)
        return face != nullptr;

    const std::lock_guard<std::mutex> guard (lock);
    if (const auto found = known.find (character); found != known.end())
        return found->second;
    const bool drawn = missingBox.isEmpty() || outlineOf (*face, character) != missingBox;
    known.emplace (character, drawn);
    return drawn;
}
