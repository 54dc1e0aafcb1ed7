/*
 * Stores the lowest and highest value of each framesPerBucket-frame block of a sample's channel 0.
 * Min/max queries over any stretch then combine whole blocks with direct scans of the partial
 * blocks at each end. build keeps the sample's address, which scanFrames later reads through, so
 * the sample must outlive the summary until clear or the next build.
 */
#include "gui/instruments/WaveformOverview.h"

#include <algorithm>

void WaveformOverview::build (const SampleData& sample)
{
    source = &sample;
    sourceLength = sample.length;
    // Rounds up so a partial last bucket counts: 1000 frames give (1000 + 255) / 256 = 4 buckets,
    // the last covering frames 768 to 999.
    const int numBuckets = (sample.length + framesPerBucket - 1) / framesPerBucket;
    mins.assign ((size_t) numBuckets, 0.0f);
    maxs.assign ((size_t) numBuckets, 0.0f);
    if (sample.samples.getNumChannels() < 1)
        return;
    const float* data = sample.samples.getReadPointer (0);
    // Buckets lying past the buffer's frames stay at zero.
    const int available = std::min (sample.length, sample.samples.getNumSamples());
    for (int b = 0; b < numBuckets; ++b)
    {
        const int first = b * framesPerBucket;
        const int end = std::min (first + framesPerBucket, available);
        float lo = 0.0f, hi = 0.0f;
        for (int i = first; i < end; ++i)
        {
            lo = std::min (lo, data[i]);
            hi = std::max (hi, data[i]);
        }
        mins[(size_t) b] = lo;
        maxs[(size_t) b] = hi;
    }
}

void WaveformOverview::clear()
{
    source = nullptr;
    sourceLength = 0;
    mins.clear();
    maxs.clear();
}

juce::Range<float> WaveformOverview::scanFrames (int first, int end) const noexcept
{
    float lo = 0.0f, hi = 0.0f;
    if (source == nullptr || source->samples.getNumChannels() < 1)
        return { lo, hi };
    const float* data = source->samples.getReadPointer (0);
    end = std::min (end, source->samples.getNumSamples());
    for (int i = std::max (0, first); i < end; ++i)
    {
        lo = std::min (lo, data[i]);
        hi = std::max (hi, data[i]);
    }
    return { lo, hi };
}

juce::Range<float> WaveformOverview::rangeOf (int first, int count) const noexcept
{
    const int end = std::min (first + count, sourceLength);
    first = std::max (0, first);
    if (end <= first)
        return {};
    // Whole buckets inside the stretch come from the summary; the ragged
    // edges from the frames, so a close zoom stays exact.
    const int firstWhole = (first + framesPerBucket - 1) / framesPerBucket;
    // For frames 100 to 1099, firstWhole is 1 and endWhole is 4. Frames 100..255 and 1024..1099
    // are scanned, and buckets 1 to 3 are read. A stretch of 100 to 149 holds no whole bucket and
    // is scanned directly.
    const int endWhole = end / framesPerBucket;
    if (endWhole <= firstWhole)
        return scanFrames (first, end);

    auto r = scanFrames (first, firstWhole * framesPerBucket);
    float lo = r.getStart(), hi = r.getEnd();
    for (int b = firstWhole; b < endWhole; ++b)
    {
        lo = std::min (lo, mins[(size_t) b]);
        hi = std::max (hi, maxs[(size_t) b]);
    }
    r = scanFrames (endWhole * framesPerBucket, end);
    return { std::min (lo, r.getStart()), std::max (hi, r.getEnd()) };
}

void WaveformOverview::columnRanges (int columns, int viewStart, int span, std::vector<juce::Range<float>>& out) const
{
    out.clear();
    if (columns < 1 || span < 1 || sourceLength < 1)
        return;
    out.resize ((size_t) columns);
    // With fewer frames than columns, step is 1 and neighbouring columns can start on the same
    // frame: a span of 3 over 6 columns starts them at 0, 0, 1, 1, 2, 2.
    const int step = std::max (1, span / columns);
    for (int i = 0; i < columns; ++i)
    {
        const int first = std::clamp (viewStart + (int) ((double) i / columns * span), 0, sourceLength - 1);
        out[(size_t) i] = rangeOf (first, step);
    }
}
