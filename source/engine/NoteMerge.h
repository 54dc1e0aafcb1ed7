#pragma once

#include <cstdint>
#include <vector>

#include "engine/NoteData.h"

// How a merge of notes glides from one pitch to the next: a fixed length
// before each change, or a length drawn per change from a seeded hash (the
// same seed and notes give the same curve).
struct JoinSettings
{
    double transitionLength = 0.5;
    bool randomize = false;
    double randomMin = 0.01;
    double randomMax = 1.0;
    std::uint32_t seed = 42;
};

// The merged note: base pitch, span and its pitch curve.
struct MergedNote
{
    int noteNumber = 60;
    double startBeat = 0.0;
    double lengthBeats = 0.0;
    std::vector<PitchPoint> pitchPoints;
};

// 0..65535 for the k-th event; 32-bit arithmetic that wraps.
std::uint32_t joinTransitionHash (std::uint32_t k, std::uint32_t seed) noexcept;

// Merges two or more notes into one whose curve follows whichever note
// sounds last-started, gliding to each new pitch. False (and `out`
// untouched) with fewer than two notes or a span that is not positive.
bool mergeNotes (std::vector<NoteData> notes, const JoinSettings& settings, MergedNote& out);

// Joins the last point of `left` to the first point of `right` through a
// point halfway between them. False when the joined span is not positive.
// `middleT` is where the new middle point lies (0..1 of the new note).
bool joinNotesEndToStart (const NoteData& left, const NoteData& right, MergedNote& out, double& middleT);
