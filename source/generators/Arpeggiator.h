#pragma once

#include <cstdint>
#include <vector>

#include "engine/NoteData.h"

// How the step length is stretched.
enum ArpRhythm : int
{
    arpPlain = 0,
    arpDotted = 1,   // step x 1.5
    arpTriplet = 2   // step x 2/3
};

// Which sounding note each step takes; any other value takes the lowest.
enum ArpPattern : int
{
    arpUp = 0,
    arpDown = 1,
    arpUpDown = 2,
    arpRandom = 3
};

// Turns held notes (typically a chord) into single notes on a step grid that
// runs from the earliest start to the latest end of the source. At each step
// the notes sounding there, lowest first, are picked from by the pattern; the
// pattern advances only with notes actually emitted. Each result is a default
// note with the picked note's number and velocity, the step's start and
// length step x gate (at least 0.01 beat, cut at the source's end); ids are
// left 0 for the caller. The Random pattern draws from a 32-bit Mersenne
// Twister seeded with `seed`, only on steps where two or more notes sound.
// Empty for an empty source or a step <= 0. Pure.
std::vector<NoteData> arpeggiateNotes (const std::vector<NoteData>& source, double step,
                                       int rhythm, double gate, int pattern, std::uint32_t seed);
