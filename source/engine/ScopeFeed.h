#pragma once

#include <array>
#include <atomic>

#include <juce_audio_basics/juce_audio_basics.h>

// What the oscilloscope shows: the last output samples of channel 0 and the
// frequency of the note the scope follows. Block processing writes it on the
// audio thread; the oscilloscope reads it on the message thread without
// waiting for it.
//
// Every sample is an atomic of its own and the write index is published after
// the samples, so a reader never races a writer. A reader that is overtaken
// while it copies sees a frame made of two blocks, which a scope tolerates.
class ScopeFeed
{
public:
    static constexpr int ringSize = 16384;

    //==== Audio thread ==========================================================
    void pushSamples (const float* samples, int count) noexcept;
    // Follows the last note started on a member channel and its bend, read
    // with the bend range those channels were configured with. A channel's
    // bend usually comes just before its note-on, and a steady note sends
    // none after it, so every channel's last bend is kept for the next note.
    void followNotes (const juce::MidiBuffer& sent, float bendRange) noexcept;

    //==== Any thread ============================================================
    // The position the next sample goes to; samples before it are the newest.
    int getWriteIndex() const noexcept { return writeIndex.load (std::memory_order_acquire); }
    float getSample (int index) const noexcept;
    // The newest `count` samples (at most ringSize), oldest first.
    void copyLatest (float* destination, int count) const noexcept;
    float getFrequency() const noexcept { return frequency.load (std::memory_order_relaxed); }

    // Audio thread only: the note and channel being followed, -1 when none.
    int getFollowedNote() const noexcept { return note; }
    int getFollowedChannel() const noexcept { return channel; }

    // The oscilloscope window is open; block processing feeds only then.
    std::atomic<bool> enabled { false };

private:
    std::array<std::atomic<float>, ringSize> ring {};
    std::atomic<int> writeIndex { 0 };
    std::atomic<float> frequency { 0.0f };
    int note = -1;
    int channel = -1;
    std::array<int, 16> channelBend { 8192, 8192, 8192, 8192, 8192, 8192, 8192, 8192,
                                      8192, 8192, 8192, 8192, 8192, 8192, 8192, 8192 };
    void publishFrequency (float bendRange) noexcept;
};
