#pragma once

#include <vector>

// One hit of a rhythm, in beats from the pattern's start.
struct RhythmStep
{
    double start = 0.0;
    double end = 0.0;

    bool operator< (const RhythmStep& other) const noexcept
    {
        return start < other.start || (start == other.start && end < other.end);
    }
};

// A rhythm the chop generator lays over a note, repeated and stretched by its
// rate and speed curve. Steps are sorted by start.
struct RhythmPattern
{
    double length = 4.0;  // beats
    std::vector<RhythmStep> steps;
};
