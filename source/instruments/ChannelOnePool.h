#pragma once

#include <array>
#include <cstddef>

// The voice pool that serves MIDI channel 1 (the program's single-channel
// pitch-wheel output): voice allocation with stealing over the 14 member
// voices, one pitch bend for every note of the channel, and its range from
// RPN 0. Both built-in instruments use it; it only keeps the bookkeeping, the
// engine owns the voices. Audio thread only.
class ChannelOnePool
{
public:
    static constexpr int numVoices = 14;

    ChannelOnePool();

    // The voice for a new channel-1 note: the first inactive one, else voice
    // (noteOnCount mod 14), taken over without a release. Counts the note-on.
    template <typename IsActive>
    int chooseVoice (IsActive&& isActive) noexcept
    {
        int chosen = -1;
        for (int v = 0; v < numVoices && chosen < 0; ++v)
            if (! isActive (v))
                chosen = v;

        if (chosen < 0)
            chosen = noteOnCount % numVoices;

        ++noteOnCount;
        return chosen;
    }

    void assign (int voice, int note) noexcept { channel1Notes[(std::size_t) voice] = note; }
    void clear (int voice) noexcept { channel1Notes[(std::size_t) voice] = -1; }
    int noteAt (int voice) const noexcept { return channel1Notes[(std::size_t) voice]; }

    // A pitch-bend message's 14-bit value; returns the new bend in semitones.
    double applyPitchBend (int value14) noexcept;
    double getBend() const noexcept { return channel1Bend; }
    double getBendRange() const noexcept { return channel1BendRange; }

    // Controllers 101, 100 and 6 (RPN 0 sets the bend range in semitones);
    // the others are not the pool's business.
    void applyController (int controller, int value) noexcept;

private:
    int noteOnCount = 0;
    std::array<int, numVoices> channel1Notes;
    double channel1BendRange = 12.0;
    double channel1Bend = 0.0;
    int rpnMsb = 127;
    int rpnLsb = 127;
};
