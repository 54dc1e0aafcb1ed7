#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "files/ScanRow.h"

// The note levels of 2048-sample frames of audio. A note's level is the
// magnitude of the discrete Fourier transform at the bin nearest its
// frequency, which is exactly what a Goertzel filter tuned to that bin
// gives: 20 log10 (magnitude / 2048), mapped from -60..0 dB to 0..1. The
// frames are windowed with a symmetric Hann window and transformed two at a
// time, one as the real and one as the imaginary part of a single complex
// transform, which costs far less than one filter per note.
class ScanSpectrum
{
public:
    static constexpr int frameLength = 2048;
    static constexpr int lowestNote = 21;
    static constexpr int highestNote = 107;

    explicit ScanSpectrum (double sampleRate);

    // The bin of a note at this sample rate; -1 when it lies outside 1..1023.
    int binOf (int note) const noexcept { return bins[(std::size_t) note]; }

    // Fills the levels of the frames that start at `a` and `b` (b may be
    // null when there is only one left).
    void analysePair (const float* a, const float* b, ScanRow& rowA, ScanRow* rowB);

    // The level of one magnitude.
    static float levelOf (double magnitude) noexcept;

private:
    void transform();

    std::array<int, 128> bins {};
    std::vector<float> window;
    // Each stage's twiddle factors side by side, so the inner loop runs over
    // plain arrays the compiler can vectorise.
    std::vector<float> twiddleRe, twiddleIm;
    std::vector<int> bitReversed;
    std::vector<float> re, im;
};
