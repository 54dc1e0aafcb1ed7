#pragma once

#include <vector>

#include "engine/NoteData.h"
#include "engine/PitchPoint.h"

// The pitch offsets, in semitones and lowest first, of `voices` copies spread
// evenly from -detune to +detune; an odd count has a centre voice at exactly
// 0. Empty below two voices.
std::vector<double> computeUnisonOffsets (int voices, double detune);

// One copy of `source` per offset, lowest first, each with its pitch curve
// moved by the offset. With a depth curve (0..1 along the note) the move is
// scaled by the depth at each point, and depth points that fall between the
// note's own points are inserted so the shape survives; the centre voice and
// the note's LFOs are shifted plainly. Everything else of the note, id
// included, is kept. Empty below two voices or a detune under 0.0001. Pure.
std::vector<NoteData> makeUnisonVoices (const NoteData& source, int voices, double detune,
                                        const std::vector<PitchPoint>& depth);
