#pragma once

#include <array>

// Value of the synthesizer's waveform setting; the page shows the names below.
enum class SynthWaveform : int
{
    sine = 0,
    saw = 1,
    triangle = 2,
    square = 3,
    pulse = 4
};

// "Sine", "Saw", "Triangle", "Square", "Pulse"; "" for other values.
const char* getSynthWaveformName (int waveform) noexcept;

// The five band-limited single-cycle tables of the built-in synthesizer, built
// once from 40 harmonics each and normalised to a peak of exactly 1.
class SynthWavetables
{
public:
    static constexpr int tableSize = 2048;
    static constexpr int numTables = 5;

    SynthWavetables();

    // The table of a waveform; values other than 1..4 give the sine table.
    const float* tableFor (int waveform) const noexcept;

private:
    std::array<std::array<float, tableSize>, numTables> tables {};
};
