/*
 * Builds the block's snapshot of a sample. It returns the default empty playback when the sample
 * is null or empty, or when its buffer holds fewer frames than its stated length.
 */
#include "instruments/SamplePlayback.h"

#include <algorithm>

SamplePlayback SamplePlayback::fromSample (const SampleData* sample) noexcept
{
    SamplePlayback p;
    if (sample == nullptr || sample->length <= 0 || sample->samples.getNumChannels() < 1
        || sample->samples.getNumSamples() < sample->length)
        return p;

    p.length = sample->length;
    p.left = sample->samples.getReadPointer (0);
    // A mono sample reads channel 0 on both sides, and voices treat right == left as mono.
    p.right = sample->samples.getNumChannels() >= 2 ? sample->samples.getReadPointer (1) : p.left;
    p.sourceSampleRate = sample->sourceSampleRate;
    p.rootNote = sample->rootNote.load (std::memory_order_relaxed);

    p.loopMode = sample->loopMode.load (std::memory_order_relaxed);
    p.loopStart = std::clamp (sample->loopStart.load (std::memory_order_relaxed), 0, p.length - 1);
    // With length 100, a stored start of 150 and an end of 20 give loopStart 99 and loopEnd 100,
    // so the loop always holds at least one frame.
    p.loopEnd = std::clamp (sample->loopEnd.load (std::memory_order_relaxed), p.loopStart + 1, p.length);
    p.loopActive = p.loopMode != 0;

    p.startMarker = std::clamp (sample->startMarker.load (std::memory_order_relaxed), 0, p.length);
    p.endMarker = std::clamp (sample->endMarker.load (std::memory_order_relaxed), 0, p.length);
    return p;
}
