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

// Moves the read position one output sample on, turning at the loop's ends,
// or starting the release when a sample without an active loop passes its end.
void advancePlayhead (double& position, bool& forward, VoiceEnvelope& envelope,
                      const SamplePlayback& s, double ratio) noexcept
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

} // namespace

// The read position stays where it is, and so does its published copy.
void SamplerVoice::reset (double newSampleRate) noexcept
{
    resetVoice (newSampleRate);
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

void SamplerVoice::publishState() noexcept
{
    publishEnvelope();
    shownPosition.store (position, std::memory_order_relaxed);
}

// Reads both channels at a position inside the sample (the right one only
// for a stereo sample). Inside an active loop every tap is wrapped into the
// loop, so the interpolation never reads the audio after the loop end (or
// before its start). Away from the loop's and the sample's edges (nearly
// always) the four taps are read directly.
inline void SamplerVoice::readFrames (double pos, const SamplePlayback& s, bool useHermite, bool stereo,
                                      float& left, float& right) const noexcept
{
    const int i0 = (int) pos;
    const float t = (float) (pos - i0);
    const bool looped = s.loopActive && i0 >= s.loopStart;
    const int low = looped ? s.loopStart : 0;
    const int high = looped ? s.loopEnd : s.length;

    if (i0 - 1 < low || i0 + 2 >= high)
    {
        readFramesAtEdge (i0, t, looped, s, useHermite, stereo, left, right);
        return;
    }

    const float* l = s.left + i0;
    const float* r = s.right + i0;
    if (useHermite)
    {
        left = hermiteInterpolate (l[-1], l[0], l[1], l[2], t);
        right = stereo ? hermiteInterpolate (r[-1], r[0], r[1], r[2], t) : left;
    }
    else
    {
        left = l[0] + (l[1] - l[0]) * t;
        right = stereo ? r[0] + (r[1] - r[0]) * t : left;
    }
}

void SamplerVoice::readFramesAtEdge (int i0, float t, bool looped, const SamplePlayback& s, bool useHermite,
                                     bool stereo, float& left, float& right) const noexcept
{
    int k[4] = { i0 - 1, i0, i0 + 1, i0 + 2 };
    bool inside[4];
    for (int n = 0; n < 4; ++n)
    {
        if (looped && (k[n] < s.loopStart || k[n] >= s.loopEnd))
            k[n] = wrapIntoLoop (k[n], s.loopStart, s.loopEnd - s.loopStart);
        inside[n] = k[n] >= 0 && k[n] < s.length; // outside the sample reads silence
    }

    auto read = [&] (const float* channel) noexcept
    {
        const float y0 = inside[1] ? channel[k[1]] : 0.0f;
        const float y1 = inside[2] ? channel[k[2]] : 0.0f;
        if (! useHermite)
            return y0 + (y1 - y0) * t;

        const float ym1 = inside[0] ? channel[k[0]] : 0.0f;
        const float y2 = inside[3] ? channel[k[3]] : 0.0f;
        return hermiteInterpolate (ym1, y0, y1, y2, t);
    };

    left = read (s.left);
    right = stereo ? read (s.right) : left;
}

void SamplerVoice::render (float* left, float* right, int count, const SamplePlayback& s) noexcept
{
    if (! active.load (std::memory_order_relaxed) || ! s.hasAudio() || count <= 0)
        return;

    filter.prepare();

    const auto rates = envelopeSettings.computeRates (sampleRate);

    // Note, bend and transposition are constant over the range (the engine
    // splits blocks at MIDI events), so the ratio is computed once.
    const double ratio = std::pow (2.0, (transposedNote (note) - s.rootNote) / 12.0)
                         * s.sourceSampleRate / sampleRate;
    const bool useHermite = hermite.load (std::memory_order_relaxed);
    const bool mono = s.right == s.left;
    const float gain = expression();

    // The voice's state lives in locals during the loop, so the stores into
    // the output arrays never force it back to memory.
    VoiceEnvelope env = envelope;
    double pos = position;
    bool fwd = forward;

    for (int i = 0; i < count; ++i)
    {
        if (! env.step (rates))
        {
            active.store (false, std::memory_order_relaxed);
            break;
        }

        float l = 0.0f, r = 0.0f;
        if (pos >= 0.0 && pos < (double) s.length)
            readFrames (pos, s, useHermite, ! mono, l, r);

        // The filter runs on while the voice reads silence past the sample,
        // so its tail rings out.
        filter.processStereo (l, r);

        const float amp = (float) env.level * gain;
        left[i] += amp * l;
        right[i] += amp * r;

        advancePlayhead (pos, fwd, env, s, ratio);
    }

    envelope = env;
    position = pos;
    forward = fwd;

    publishState();
}
