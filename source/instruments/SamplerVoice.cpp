#include "instruments/SamplerVoice.h"

#include <algorithm>
#include <cmath>

namespace
{
// Wraps a frame index into [start, start + length), however far outside it lies.
inline int wrapIntoLoop (int k, int start, int length) noexcept
{
    int offset = (k - start) % length;
    if (offset < 0)
        offset += length;
    return start + offset;
}

inline float hermiteInterpolate (float ym1, float y0, float y1, float y2, float t) noexcept
{
    const float c1 = 0.5f * (y1 - ym1);
    const float c2 = ym1 - 2.5f * y0 + 2.0f * y1 - 0.5f * y2;
    const float c3 = 1.5f * (y0 - y1) + 0.5f * (y2 - ym1);
    return ((c3 * t + c2) * t + c1) * t + y0;
}
} // namespace

void SamplerVoice::reset (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    filter.setSampleRate (newSampleRate);
    filter.clearState();
    envelope.silence();
    active.store (false, std::memory_order_relaxed);
    publishState();
}

void SamplerVoice::noteOn (int noteNumber, int midiVelocity, const SamplePlayback& sample) noexcept
{
    // A note-on always restarts the voice, whatever it was doing.
    note = noteNumber;
    velocity = (float) midiVelocity / 127.0f;
    envelope.start();
    filter.clearState();
    position = sample.hasAudio() && sample.startMarker > 0 ? (double) sample.startMarker : 0.0;
    forward = true;
    active.store (true, std::memory_order_relaxed);
    publishState();
}

void SamplerVoice::startRelease() noexcept
{
    if (! active.load (std::memory_order_relaxed))
        return;

    envelope.startRelease();
    publishState();
}

void SamplerVoice::publishState() noexcept
{
    shownStage.store ((int) envelope.stage, std::memory_order_relaxed);
    shownLevel.store (envelope.level, std::memory_order_relaxed);
    shownPosition.store (position, std::memory_order_relaxed);
}

// Reads one channel at a position inside the sample. Inside an active loop
// every tap is wrapped into the loop, so the interpolation never reads the
// audio after the loop end (or before its start).
float SamplerVoice::readFrame (const float* channel, double pos, const SamplePlayback& s,
                               bool useHermite) const noexcept
{
    const int i0 = (int) pos;
    const float t = (float) (pos - i0);
    const bool looped = s.loopActive && i0 >= s.loopStart;
    const int low = looped ? s.loopStart : 0;
    const int high = looped ? s.loopEnd : s.length;

    if (i0 - 1 >= low && i0 + 2 < high)
    {
        if (useHermite)
            return hermiteInterpolate (channel[i0 - 1], channel[i0], channel[i0 + 1], channel[i0 + 2], t);
        return channel[i0] + (channel[i0 + 1] - channel[i0]) * t;
    }

    auto tap = [&] (int k) noexcept
    {
        if (looped && (k < s.loopStart || k >= s.loopEnd))
            k = wrapIntoLoop (k, s.loopStart, s.loopEnd - s.loopStart);
        return (k >= 0 && k < s.length) ? channel[k] : 0.0f;
    };

    if (useHermite)
        return hermiteInterpolate (tap (i0 - 1), tap (i0), tap (i0 + 1), tap (i0 + 2), t);

    const float y0 = tap (i0);
    return y0 + (tap (i0 + 1) - y0) * t;
}

void SamplerVoice::advance (const SamplePlayback& s, double ratio) noexcept
{
    position += forward ? ratio : -ratio;

    if (! s.loopActive)
    {
        const int end = s.endMarker > 0 ? s.endMarker : s.length;
        if (position >= end && envelope.stage != EnvelopeStage::release)
            envelope.startRelease();
        return;
    }

    const double start = s.loopStart;
    const double end = s.loopEnd;
    const double loopLength = end - start;

    if (s.loopMode == 1)
    {
        if (position >= end)
        {
            position -= loopLength;
            // A step of several loop lengths (high notes, short loops) lands
            // in the loop at once instead of spinning.
            if (position >= end)
                position = start + std::fmod (position - start, loopLength);
        }
    }
    else if (s.loopMode == 2)
    {
        bool reflected = false;
        if (forward && position >= end)
        {
            position = 2.0 * end - position;
            forward = false;
            reflected = true;
        }
        else if (! forward && position < start)
        {
            position = 2.0 * start - position;
            forward = true;
            reflected = true;
        }

        // A step longer than the loop would bounce outside it: fold the
        // position back in as a triangle wave of period twice the loop.
        if (reflected && (position < start || position > end))
        {
            const double period = 2.0 * loopLength;
            double u = std::fmod (position - start, period);
            if (u < 0.0)
                u += period;
            forward = u <= loopLength;
            position = forward ? start + u : start + period - u;
        }
    }
}

void SamplerVoice::render (float* left, float* right, int count, const SamplePlayback& s) noexcept
{
    if (! active.load (std::memory_order_relaxed) || ! s.hasAudio() || count <= 0)
        return;

    filter.prepare();

    const auto rates = VoiceEnvelope::computeRates (
        attack.load (std::memory_order_relaxed), hold.load (std::memory_order_relaxed),
        decay.load (std::memory_order_relaxed), sustain.load (std::memory_order_relaxed),
        release.load (std::memory_order_relaxed), sampleRate);

    // Note, bend and transposition are constant over the range (the engine
    // splits blocks at MIDI events), so the ratio is computed once.
    const double ratio = std::pow (2.0, (note + bend + 12 * octave.load (std::memory_order_relaxed)
                                         + semitones.load (std::memory_order_relaxed) - s.rootNote) / 12.0)
                         * s.sourceSampleRate / sampleRate;
    const bool useHermite = hermite.load (std::memory_order_relaxed);
    const bool mono = s.right == s.left;
    const float expression = velocity * (float) (1.0 + 0.3 * pressure);

    for (int i = 0; i < count; ++i)
    {
        if (! envelope.step (rates))
        {
            active.store (false, std::memory_order_relaxed);
            break;
        }

        float l = 0.0f, r = 0.0f;
        if (position >= 0.0 && position < (double) s.length)
        {
            l = readFrame (s.left, position, s, useHermite);
            r = mono ? l : readFrame (s.right, position, s, useHermite);
        }

        // The filter runs on while the voice reads silence past the sample,
        // so its tail rings out.
        l = filter.process (l, 0);
        r = filter.process (r, 1);

        const float amp = (float) envelope.level * expression;
        left[i] += amp * l;
        right[i] += amp * r;

        advance (s, ratio);
    }

    publishState();
}
