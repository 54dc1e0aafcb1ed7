#pragma once

#include <atomic>
#include <memory>

#include <juce_audio_basics/juce_audio_basics.h>

#include "instruments/SampleMemory.h"

// Loop mode of the sampler's sample: "1-Shot", "Loop", "Ping-Pong".
enum class SampleLoopMode : int
{
    oneShot = 0,
    loop = 1,
    pingPong = 2
};

// The one sample the built-in sampler plays. The audio, its rate, length,
// channel count and name never change after the sample is published; the loop
// and play-range settings (and the root) are edited by the sampler page while
// the audio thread plays, so they are relaxed atomics, read once per block.
struct SampleData
{
    SampleData() = default;
    SampleData (const SampleData&) = delete;
    SampleData& operator= (const SampleData&) = delete;

    // What `samples` refers to when it was read from a file (null when
    // `samples` holds its own).
    std::unique_ptr<SampleMemory> memory;
    juce::AudioBuffer<float> samples;
    double sourceSampleRate = 44100.0;
    std::atomic<int> rootNote { 60 };
    int length = 0;
    int numChannels = 1;
    juce::String name;
    std::atomic<int> loopMode { 0 };
    std::atomic<int> loopStart { 0 };
    std::atomic<int> loopEnd { 0 };
    std::atomic<int> crossfadeLength { 512 };
    std::atomic<int> startMarker { 0 };
    std::atomic<int> endMarker { 0 };

    // The frame of the nearest sign change of channel 0 within 256 frames of
    // the index (the second frame of the pair), or the index itself. Used to
    // snap markers while the user drags them.
    int nearestZeroCrossing (int index) const noexcept;
};
