#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/NoteData.h"
#include "engine/NoteMerge.h"

// The small sums a join of notes is made of. The join walks the notes'
// starts, ends and pitch points in time order as events; each is at a beat,
// with a pitch in semitones relative to the merged note.
struct MergeEvent
{
    enum Kind : int
    {
        start = 0,
        end = 1,
        pitchPoint = 2
    };

    double time = 0.0;
    double pitch = 0.0;
    int kind = start;
    int noteIndex = 0;
    int pointIndex = -1;
};

// The lengths a join's glides can be set to, shortest first.
struct TransitionLengthChoice
{
    double beats;
    const char* label;
};

inline constexpr std::array<TransitionLengthChoice, 8> transitionLengths { {
    { 0.01, "Inst" }, { 0.0625, "1/16" }, { 0.125, "1/8" }, { 0.25, "1/4" },
    { 0.5, "1/2" }, { 1.0, "1" }, { 2.0, "2" }, { 4.0, "4" } } };

// The glide ending at event k of the sorted list: the fixed length, or with
// randomize a length between the minimum and the maximum drawn from k and
// the seed (the same seed and notes give the same lengths).
double transitionLengthAt (std::uint32_t k, const JoinSettings& settings) noexcept;

// A beat as a fraction of the merged note.
double toMergedNoteTime (double beat, double mergedStart, double mergedLength) noexcept;

// Whether a pitch-point event lies strictly closer than `distance` to the beat.
bool hasPitchPointNear (const std::vector<MergeEvent>& events, double beat, double distance) noexcept;

// The most recently started note still sounding (indices into `notes`, in
// the order they started), as semitones from the merged note's pitch; 0 when
// none sounds.
double currentPitchOffset (const std::vector<NoteData>& notes, const std::vector<int>& sounding,
                           int mergedPitch) noexcept;
