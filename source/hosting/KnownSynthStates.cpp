/*
 * Finds a known synth's starting state by exact name and maker.
 */
#include "hosting/KnownSynthStates.h"

KnownSynthStates::KnownSynthStates (std::vector<KnownSynthState> e)
    : entries (std::move (e))
{
}

KnownSynthStates KnownSynthStates::shipped()
{
    return {};
}

const juce::MemoryBlock* KnownSynthStates::find (const juce::String& pluginName, const juce::String& maker) const
{
    for (const auto& entry : entries)
        if (entry.name == pluginName && entry.maker == maker)
            return entry.state.isEmpty() ? nullptr : &entry.state;
    return nullptr;
}
