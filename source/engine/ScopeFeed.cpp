/*
 * Keeps a ring of output samples and the frequency of one followed note. pushSamples stores each
 * sample and then publishes the new write index, and readers acquire that index through
 * getWriteIndex before reading backwards from it. followNotes updates the followed note and each
 * channel's bend, and recomputes the frequency whenever either changes.
 */
#include "engine/ScopeFeed.h"

#include <cmath>

void ScopeFeed::pushSamples (const float* samples, int count) noexcept
{
    int index = writeIndex.load (std::memory_order_relaxed);
    for (int i = 0; i < count; ++i)
    {
        ring[(size_t) index].store (samples[i], std::memory_order_relaxed);
        index = (index + 1) % ringSize;
    }
    // One release store after the loop, so a reader that acquires this index also sees every
    // sample written before it.
    writeIndex.store (index, std::memory_order_release);
}

void ScopeFeed::followNotes (const juce::MidiBuffer& sent, float bendRange) noexcept
{
    for (const auto metadata : sent)
    {
        const auto* d = metadata.data;
        // Skips system messages and short ones; only three-byte channel messages are read.
        if (metadata.numBytes < 3 || d[0] >= 0xf0)
            continue;

        const int type = d[0] & 0xf0;
        const int messageChannel = (d[0] & 0x0f) + 1;
        // A note-on with velocity 0 acts as a note-off, so it is not followed.
        const bool noteOn = type == 0x90 && d[2] > 0;

        if (noteOn && messageChannel >= 2 && messageChannel <= 15)
        {
            note = d[1];
            channel = messageChannel;
            publishFrequency (bendRange);
        }
        else if (type == 0xe0)
        {
            // 14-bit bend, low seven bits in d[1] and high in d[2]: bytes 0x00, 0x40 give 8192,
            // the centre.
            channelBend[(size_t) messageChannel - 1] = d[1] | (d[2] << 7);
            if (messageChannel == channel && note >= 0)
                publishFrequency (bendRange);
        }
    }
}

void ScopeFeed::publishFrequency (float bendRange) noexcept
{
    const float bend = (float) channelBend[(size_t) channel - 1];
    // Example: note 69, bend 16383, range 2 gives a pitch of about 71.0, so the frequency is about
    // 493.9 Hz.
    const float pitch = (float) note + (bend - 8192.0f) / 8192.0f * bendRange;
    frequency.store (440.0f * std::pow (2.0f, (pitch - 69.0f) / 12.0f), std::memory_order_relaxed);
}

float ScopeFeed::getSample (int index) const noexcept
{
    // Also wraps negative indices: -1 becomes 16383.
    const int wrapped = ((index % ringSize) + ringSize) % ringSize;
    return ring[(size_t) wrapped].load (std::memory_order_relaxed);
}

void ScopeFeed::copyLatest (float* destination, int count) const noexcept
{
    count = juce::jlimit (0, ringSize, count);
    const int end = getWriteIndex();
    // end - count can be negative; getSample wraps it.
    for (int i = 0; i < count; ++i)
        destination[i] = getSample (end - count + i);
}
