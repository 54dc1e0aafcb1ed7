#pragma once

#include <algorithm>
#include <cmath>

// How the sketch leaves the program as MIDI; the value of the processor's
// midiOutputMode. Kept as plain ints because the setting travels through an
// atomic int and the saved state.
enum OutputMode : int
{
    mpeOutput = 0,        // one member channel per note, MPE lower zone 2..15
    pitchWheelOutput = 1  // every note on channel 1, the wheel follows one note
};

// The rules below are shared by the live output and the exported file, so a
// sketch bends the same in both.

constexpr int pitchWheelCentre = 8192;

// The bend range a receiver is told, in semitones.
inline int clampBendRange (int semitones) noexcept
{
    return std::clamp (semitones, 1, 96);
}

// The 14-bit wheel value for a pitch offset in semitones: truncated toward
// the centre and kept to 0..16383; an offset that is not a number (a damaged
// curve) leaves the wheel at the centre.
inline int pitchWheelValueFor (double semitones, double bendRange) noexcept
{
    if (std::isnan (semitones))
        return pitchWheelCentre;

    const double steps = (semitones / bendRange) * 8192.0;
    if (! (steps > -pitchWheelCentre))
        return 0;
    if (steps >= pitchWheelCentre - 1)
        return 2 * pitchWheelCentre - 1;
    return pitchWheelCentre + static_cast<int> (steps);
}

// Which sounding note the wheel follows in pitch-wheel output: one with a
// pitch curve over one without, then the later start, then the larger id.
struct WheelLeadCandidate
{
    bool curved;
    double startBeat;
    int id;
};

inline bool leadsWheelOver (const WheelLeadCandidate& a, const WheelLeadCandidate& b) noexcept
{
    if (a.curved != b.curved)
        return a.curved;
    return a.startBeat > b.startBeat || (a.startBeat == b.startBeat && a.id > b.id);
}
