#pragma once

#include <atomic>

#include "instruments/BuiltInVoice.h"
#include "instruments/SamplePlayback.h"

// One voice of the built-in sampler: plays the current sample transposed from
// its root note to the played note plus the channel's bend, with cubic
// Hermite or linear interpolation, forward or ping-pong loops, its own filter
// and an AHDSR envelope.
//
// Settings are relaxed atomics written from the message thread (the sampler
// page); MIDI state belongs to the audio thread; active, stage and level are
// published for the page.
class SamplerVoice : public BuiltInVoice
{
public:
    SamplerVoice() noexcept : BuiltInVoice (1.0) {}

    // Settings: any thread.
    void setHermite (bool on) noexcept { hermite.store (on, std::memory_order_relaxed); }

    // Audio thread (or the thread that prepares playback).
    void reset (double newSampleRate) noexcept;
    void noteOn (int noteNumber, int midiVelocity, const SamplePlayback& sample) noexcept;

    // Adds count samples of this voice to both arrays, reading the block's
    // view of the current sample.
    void render (float* left, float* right, int count, const SamplePlayback& sample) noexcept;

    // Displays and tests: any thread.
    double getPosition() const noexcept { return shownPosition.load (std::memory_order_relaxed); }

private:
    void readFrames (double position, const SamplePlayback& s, bool useHermite, bool stereo,
                     float& left, float& right) const noexcept;
    void readFramesAtEdge (int i0, float t, bool looped, const SamplePlayback& s, bool useHermite,
                           bool stereo, float& left, float& right) const noexcept;
    void publishState() noexcept;

    std::atomic<bool> hermite { true };

    // Audio thread.
    int note = 60;
    double position = 0.0;
    bool forward = true;

    // Published by the audio thread.
    std::atomic<double> shownPosition { 0.0 };
};
