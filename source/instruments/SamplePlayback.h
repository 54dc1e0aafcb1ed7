#pragma once

#include "instruments/SampleData.h"

// What the sampler's voices read of the current sample during one block: the
// audio and the loop and play-range settings, each read once at block start
// and made consistent. The page writes loop start and end one after the
// other, so a block could otherwise see a new start with an old end; the
// validated copy always has 0 <= loopStart < loopEnd <= length, and the voices
// never wrap against a half-written loop.
struct SamplePlayback
{
    const float* left = nullptr;
    const float* right = nullptr; // channel 1, or channel 0 for a mono sample
    int length = 0;
    double sourceSampleRate = 44100.0;
    int rootNote = 60;
    int loopMode = 0;
    int loopStart = 0;
    int loopEnd = 0;
    bool loopActive = false;
    int startMarker = 0;
    int endMarker = 0;

    bool hasAudio() const noexcept { return left != nullptr && length > 0; }

    // An empty playback (no sound) for a null sample.
    static SamplePlayback fromSample (const SampleData* sample) noexcept;
};
