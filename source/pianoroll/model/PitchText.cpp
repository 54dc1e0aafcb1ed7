#include "pianoroll/model/PitchText.h"

#include <cmath>

#include "engine/OutsideText.h"

namespace
{
int letterSemitone (juce::juce_wchar letter) noexcept
{
    switch (letter)
    {
        case 'C': return 0;
        case 'D': return 2;
        case 'E': return 4;
        case 'F': return 5;
        case 'G': return 7;
        case 'A': return 9;
        case 'B': return 11;
        default: return -1;
    }
}

bool endsTheAccidental (juce::juce_wchar c) noexcept
{
    return c == 0 || juce::CharacterFunctions::isDigit (c) || c == ' ' || c == '+' || c == '-';
}

// A "b" after the letter is a flat only when an octave, cents or nothing
// follows, so that it is never taken from a longer word. After the letter B
// too: "Bb5" is B flat.
int readAccidental (const juce::String& text, int& index) noexcept
{
    const auto c = text[1];
    if (c == '#')
    {
        index = 2;
        return 1;
    }
    if (c == 'B' && endsTheAccidental (text[2]))
    {
        index = 2;
        return -1;
    }
    index = 1;
    return 0;
}

int readOctave (const juce::String& text, int& index) noexcept
{
    int sign = 1;
    if (text[index] == '-' && juce::CharacterFunctions::isDigit (text[index + 1]))
    {
        sign = -1;
        ++index;
    }
    if (! juce::CharacterFunctions::isDigit (text[index]))
        return 5;
    return sign * (int) (text[index++] - '0');
}

double readCents (const juce::String& text, int index)
{
    while (text[index] == ' ')
        ++index;
    if (text[index] != '+' && text[index] != '-')
        return 0.0;

    auto number = text.substring (index);
    const auto centSign = juce::String::fromUTF8 ("\xc2\xa2");
    while (number.endsWith (centSign))
        number = number.dropLastCharacters (1);
    return number.getDoubleValue();
}
} // namespace

double parsePitchText (const juce::String& typed)
{
    // Bytes that are not UTF-8 are no typed pitch, whichever way they are
    // ill-formed: the same rule every other text from outside meets.
    if (! isWellFormedUtf8 (typed.toRawUTF8()))
        return -1.0;

    const auto text = typed.trim().toUpperCase();
    if (text.isEmpty())
        return -1.0;

    const auto letter = letterSemitone (text[0]);
    if (letter < 0)
        return -1.0;

    int index = 1;
    const auto accidental = readAccidental (text, index);
    const auto octave = readOctave (text, index);
    const auto cents = readCents (text, index);

    // "+1e999" reads as infinity: no pitch, rather than a value that would
    // poison every curve it reaches.
    if (! std::isfinite (cents))
        return -1.0;

    return (double) (letter + accidental + 12 * octave) + cents / 100.0;
}
