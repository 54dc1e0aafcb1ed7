#include "hosting/KnownSynthStates.h"

KnownSynthStates::KnownSynthStates (std::vector<KnownSynthState> r)
    : rules (std::move (r))
{
}

KnownSynthStates KnownSynthStates::shipped()
{
    // Order matters: "serum 2" must be tried before plain "serum", and a name
    // with both "serum" and "vital" follows the serum rules.
    return KnownSynthStates ({ { { "serum", "2" }, {}, {} },
                               { { "serum" }, { "2" }, {} },
                               { { "vital" }, {}, {} } });
}

const juce::MemoryBlock* KnownSynthStates::find (const juce::String& pluginName) const
{
    const auto lowerName = pluginName.toLowerCase();
    for (const auto& rule : rules)
        if (matches (rule, lowerName))
            return rule.state.isEmpty() ? nullptr : &rule.state;
    return nullptr;
}

void KnownSynthStates::setState (size_t index, juce::MemoryBlock state)
{
    if (index < rules.size())
        rules[index].state = std::move (state);
}

bool KnownSynthStates::matches (const KnownSynthState& rule, const juce::String& lowerName)
{
    for (const auto& s : rule.contains)
        if (! lowerName.contains (s))
            return false;
    for (const auto& s : rule.lacks)
        if (lowerName.contains (s))
            return false;
    return true;
}
