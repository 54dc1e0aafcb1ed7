/*
 * Holds the shared scale masks and answers two queries on them: whether a pitch is in the
 * highlighted scale, and the nearest in-scale pitch under the scale lock. Both reduce a pitch to
 * its degree above the root. The snap searches outward one semitone at a time within 0 .. 127, and
 * degree weights break ties.
 */
#include "pianoroll/model/ScaleTable.h"

#include <cstddef>

const std::array<ScaleDefinition, 12> scaleTable { {
    { "Major (Ionian)", { 1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1 } },
    { "Natural Minor",  { 1, 0, 1, 1, 0, 1, 0, 1, 1, 0, 1, 0 } },
    { "Dorian",         { 1, 0, 1, 1, 0, 1, 0, 1, 0, 1, 1, 0 } },
    { "Phrygian",       { 1, 1, 0, 1, 0, 1, 0, 1, 1, 0, 1, 0 } },
    { "Lydian",         { 1, 0, 1, 0, 1, 0, 1, 1, 0, 1, 0, 1 } },
    { "Mixolydian",     { 1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 1, 0 } },
    { "Locrian",        { 1, 1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0 } },
    { "Harmonic Minor", { 1, 0, 1, 1, 0, 1, 0, 1, 1, 0, 0, 1 } },
    { "Melodic Minor",  { 1, 0, 1, 1, 0, 1, 0, 1, 0, 1, 0, 1 } },
    { "Pentatonic Maj", { 1, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 0 } },
    { "Pentatonic Min", { 1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0 } },
    { "Blues",          { 1, 0, 0, 1, 0, 1, 1, 1, 0, 0, 1, 0 } },
} };

namespace
{
int degreeOf (int pitch, int root) noexcept
{
    // The added 12 keeps the result in 0 .. 11 when the root is above the pitch class: with pitch
    // 2 and root 5, (2 - 5) % 12 is -3, which becomes 9.
    return ((pitch % 12 - root) % 12 + 12) % 12;
}

// How strongly a degree holds a pitch that lies halfway between two.
int degreeWeight (int degree) noexcept
{
    switch (degree)
    {
        case 0: return 7;
        case 7: return 6;
        case 3:
        case 4: return 5;
        default: return 3;
    }
}
} // namespace

bool isPitchInScale (int pitch, const ScaleHighlight& highlight) noexcept
{
    // An index outside the table counts every pitch as in the scale.
    if (highlight.scaleIndex < 0 || highlight.scaleIndex >= (int) scaleTable.size())
        return true;
    const auto& mask = scaleTable[(std::size_t) highlight.scaleIndex].mask;
    return mask[(std::size_t) degreeOf (pitch, highlight.root)] == 1;
}

int snapPitchToScale (int pitch, const ScaleHighlight& highlight) noexcept
{
    if (! (highlight.on && highlight.lockToScale) || isPitchInScale (pitch, highlight))
        return pitch;

    int down = -1;
    // The loop ends at the first in-scale pitch below, because down stops being negative.
    for (int q = pitch - 1; q >= 0 && down < 0; --q)
        if (isPitchInScale (q, highlight))
            down = q;

    int up = -1;
    for (int q = pitch + 1; q <= 127 && up < 0; ++q)
        if (isPitchInScale (q, highlight))
            up = q;

    if (down < 0 && up < 0)
        return pitch;
    if (down < 0)
        return up;
    if (up < 0)
        return down;

    // The nearer neighbour wins outright.
    if (pitch - down != up - pitch)
        return pitch - down < up - pitch ? down : up;

    // For a tie, take pitch 61 in C major: 60 and 62 are both 1 away. Degree 0 weighs 7 and degree
    // 2 weighs 3, so the result is 60.
    const auto upWeight = degreeWeight (degreeOf (up, highlight.root));
    const auto downWeight = degreeWeight (degreeOf (down, highlight.root));
    // Equal weights fall to the lower pitch.
    return upWeight > downWeight ? up : down;
}
