#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The play head a hosted instrument reads while it is processed in
// sub-blocks: the host's position at the block's start, moved on to the
// sub-block's first sample while the transport plays (a stopped transport
// stays where it is, as it does from block to block).
class SubBlockPlayHead : public juce::AudioPlayHead
{
public:
    // Reads the host's position once per block; null gives no position.
    void beginBlock (juce::AudioPlayHead* host, double sampleRate) noexcept;
    void setOffset (int samples) noexcept { offset = samples; }

    juce::Optional<PositionInfo> getPosition() const override;

private:
    juce::Optional<PositionInfo> blockStart;
    double rate = 44100.0;
    int offset = 0;
};
