/*
 * Names note numbers from a twelve-entry sharps-only table, with the octave as the note divided by
 * 12. The cents label rounds the pitch to the nearest note and adds the remainder only when it is
 * not near 0.
 */
#include "pianoroll/model/PitchNames.h"

#include <array>
#include <cmath>

namespace
{
const std::array<const char*, 12> pitchClassNames { "C", "C#", "D", "D#", "E", "F",
                                                    "F#", "G", "G#", "A", "A#", "B" };
} // namespace

juce::String pitchClassName (int pitchClass)
{
    // The double modulo keeps negative classes in 0..11: -1 % 12 is -1, and adding 12 gives 11.
    return pitchClassNames[(size_t) ((pitchClass % 12 + 12) % 12)];
}

juce::String noteNameWithOctave (int note)
{
    return pitchClassName (note) + juce::String (note / 12);
}

juce::String pitchLabelWithCents (int note, double offset)
{
    const auto pitch = (double) note + offset;
    const auto nearest = (int) std::round (pitch);
    const auto name = pitchClassName (nearest) + juce::String (nearest / 12);
    const auto cents = (pitch - (double) nearest) * 100.0;

    // Below half a cent the rounded count would be 0, so only the name is shown.
    if (std::abs (cents) < 0.5)
        return name;

    return name + (cents > 0.0 ? " +" : " ") + juce::String ((int) std::round (cents)) + juce::String::fromUTF8 ("\xc2\xa2");
}
