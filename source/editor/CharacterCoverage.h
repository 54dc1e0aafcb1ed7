#pragma once

#include <utility>
#include <vector>

#include <juce_core/juce_core.h>

// Which characters a font file really maps to a glyph of its own, read once
// from its Unicode character map. Typefaces loaded from memory answer every
// character with some glyph (their missing-glyph box for the ones they lack),
// so this is the only reliable way to ask whether a face covers a character.
class CharacterCoverage
{
public:
    CharacterCoverage() = default;
    CharacterCoverage (const void* fontFileData, size_t fontFileDataSize);

    bool contains (juce::juce_wchar character) const noexcept;
    bool isEmpty() const noexcept { return ranges.empty(); }
    // The characters either covers.
    static CharacterCoverage unionOf (const CharacterCoverage& a, const CharacterCoverage& b);

private:
    // Inclusive ranges of consecutive characters, sorted and disjoint.
    std::vector<std::pair<juce::juce_wchar, juce::juce_wchar>> ranges;

    void add (juce::juce_wchar character);
};
