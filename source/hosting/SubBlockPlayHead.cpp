/*
 * Gives a hosted instrument the host's position as of the current sub-block. beginBlock reads the
 * block's start once, and getPosition moves that start forward by the offset set for each
 * sub-block.
 */
#include "hosting/SubBlockPlayHead.h"

void SubBlockPlayHead::beginBlock (juce::AudioPlayHead* host, double sampleRate) noexcept
{
    blockStart = host != nullptr ? host->getPosition() : juce::nullopt;
    // A zero or negative rate falls back to 44100, so the offset's conversion to seconds stays
    // finite.
    rate = sampleRate > 0.0 ? sampleRate : 44100.0;
    offset = 0;
}

juce::Optional<juce::AudioPlayHead::PositionInfo> SubBlockPlayHead::getPosition() const
{
    if (! blockStart.hasValue() || offset == 0)
        return blockStart;

    auto info = *blockStart;
    const double seconds = offset / rate;
    if (const auto host = info.getHostTimeNs())
        info.setHostTimeNs (*host + (juce::uint64) (seconds * 1.0e9));
    if (! info.getIsPlaying())
        return info;

    if (const auto samples = info.getTimeInSamples())
        info.setTimeInSamples (*samples + offset);
    if (const auto time = info.getTimeInSeconds())
        info.setTimeInSeconds (*time + seconds);
    if (const auto ppq = info.getPpqPosition())
        info.setPpqPosition (*ppq + seconds * info.getBpm().orFallback (120.0) / 60.0);
    return info;
}
