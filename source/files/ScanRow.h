#pragma once

#include <array>

// One analysis frame of a scanned audio file: where it starts in the sketch
// and the level (0..1) of every MIDI note's frequency in it. Notes outside
// 21..107 stay 0.
struct ScanRow
{
    double beat = 0.0;
    std::array<float, 128> level {};
};
