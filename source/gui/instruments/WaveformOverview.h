#pragma once

#include <vector>

#include <juce_graphics/juce_graphics.h>

#include "instruments/SampleData.h"

// A min/max summary of a sample's first channel, built once when the sample
// is loaded, so repainting a sample of many minutes reads a few thousand
// buckets instead of every frame. Close zooms read the frames themselves.
class WaveformOverview
{
public:
    static constexpr int framesPerBucket = 256;

    // Message thread (or a worker): reads the whole channel once.
    void build (const SampleData& sample);
    void clear();

    bool isBuiltFor (const SampleData* sample) const noexcept { return sample == source && sample != nullptr && sourceLength == sample->length; }
    int getNumBuckets() const noexcept { return (int) mins.size(); }

    // Smallest and largest value among frames [first, first + count), both
    // starting from 0 so a column always spans the centre line.
    juce::Range<float> rangeOf (int first, int count) const noexcept;

    // The min/max of each of a view's pixel columns: column i covers
    // max(1, span / columns) frames from viewStart + i / columns * span.
    void columnRanges (int columns, int viewStart, int span, std::vector<juce::Range<float>>& out) const;

private:
    juce::Range<float> scanFrames (int first, int end) const noexcept;

    const SampleData* source = nullptr;
    int sourceLength = 0;
    std::vector<float> mins, maxs;
};
