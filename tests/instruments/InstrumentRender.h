/*
 * Drives any engine with a renderBlock (buffer, midi) method over a fixed length in blocks, hands
 * each timed event to the block holding its sample at a block-relative offset, and copies both
 * channels into whole-length vectors. The free functions then measure frequency, RMS, peak and
 * last audible sample over half-open index ranges of those vectors.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <juce_audio_basics/juce_audio_basics.h>

// Renders built-in instruments block by block with MIDI at absolute sample
// times, and measures what comes out.
struct TimedMidi
{
    int sample;
    juce::MidiMessage message;
};

struct StereoRender
{
    std::vector<float> left, right;
};

template <typename Engine>
StereoRender renderWithMidi (Engine& engine, int totalSamples, std::vector<TimedMidi> events,
                             int blockSize = 512)
{
    // The block loop walks events with one cursor, so they must ascend; a stable sort keeps
    // same-sample events, such as a note-off then a note-on, in their given order.
    std::stable_sort (events.begin(), events.end(),
                      [] (const TimedMidi& a, const TimedMidi& b) { return a.sample < b.sample; });

    StereoRender out;
    out.left.resize ((size_t) totalSamples);
    out.right.resize ((size_t) totalSamples);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    size_t next = 0;

    for (int start = 0; start < totalSamples; start += blockSize)
    {
        // The last block may be short: 1000 samples in blocks of 512 gives 512, then 488.
        const int n = std::min (blockSize, totalSamples - start);
        // The buffer is not cleared, so any sample the engine leaves unwritten carries over from
        // the previous block.
        buffer.setSize (2, n, false, false, true);
        midi.clear();
        // Events at or past totalSamples are never delivered.
        while (next < events.size() && events[next].sample < start + n)
        {
            midi.addEvent (events[next].message, events[next].sample - start);
            ++next;
        }

        engine.renderBlock (buffer, midi);
        std::copy (buffer.getReadPointer (0), buffer.getReadPointer (0) + n, out.left.begin() + start);
        std::copy (buffer.getReadPointer (1), buffer.getReadPointer (1) + n, out.right.begin() + start);
    }

    return out;
}

// Frequency from the rising zero crossings between two sample indices, each
// crossing placed by linear interpolation.
inline double measureFrequency (const std::vector<float>& x, int from, int to, double sampleRate)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (int i = std::max (from, 1); i < to; ++i)
    {
        if (x[(size_t) i - 1] < 0.0f && x[(size_t) i] >= 0.0f)
        {
            const double a = x[(size_t) i - 1], b = x[(size_t) i];
            // For a = -0.2 and b = 0.6, the crossing lies a quarter of the way from i - 1 to i.
            const double at = (i - 1) + a / (a - b);
            if (first < 0.0)
                first = at;
            last = at;
            ++crossings;
        }
    }

    if (crossings < 2)
        return 0.0;
    // Five crossings spanning 400 samples at 44100 Hz give 4 * 44100 / 400 = 441 Hz.
    return (crossings - 1) * sampleRate / (last - first);
}

inline double rmsOf (const std::vector<float>& x, int from, int to)
{
    double sum = 0.0;
    for (int i = from; i < to; ++i)
        sum += (double) x[(size_t) i] * x[(size_t) i];
    // An empty range divides by 1 and returns 0.
    return std::sqrt (sum / std::max (1, to - from));
}

inline float peakOf (const std::vector<float>& x, int from, int to)
{
    float peak = 0.0f;
    for (int i = from; i < to; ++i)
        peak = std::max (peak, std::abs (x[(size_t) i]));
    return peak;
}

// Index of the last sample whose magnitude exceeds the threshold, -1 if none.
inline int lastAudibleSample (const std::vector<float>& x, float threshold = 1.0e-6f)
{
    for (int i = (int) x.size() - 1; i >= 0; --i)
        if (std::abs (x[(size_t) i]) > threshold)
            return i;
    return -1;
}

// A ratio of 0.5 gives about -6.02 dB, and 0 gives negative infinity.
inline double toDecibels (double ratio) { return 20.0 * std::log10 (ratio); }

inline juce::MidiMessage noteOn (int channel, int note, int velocity = 127)
{
    return juce::MidiMessage::noteOn (channel, note, (juce::uint8) velocity);
}

inline juce::MidiMessage noteOff (int channel, int note)
{
    return juce::MidiMessage::noteOff (channel, note);
}
