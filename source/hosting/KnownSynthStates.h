#pragma once

#include <vector>

#include <juce_core/juce_core.h>

// A starting state for a freshly created instance of a known synth, picked by
// substring rules on its lower-cased name.
struct KnownSynthState
{
    juce::StringArray contains; // every one must occur in the name
    juce::StringArray lacks;    // none may occur in the name
    juce::MemoryBlock state;    // empty: the rule applies nothing
};

// The ordered rule table; the first rule that matches decides.
class KnownSynthStates
{
public:
    KnownSynthStates() = default;
    explicit KnownSynthStates (std::vector<KnownSynthState> rules);

    // The rules the product carries. Their state blocks are other makers'
    // data that we do not have, so they are shipped empty.
    static KnownSynthStates shipped();

    // The state block of the first rule matching `pluginName`, or null when
    // no rule matches or the matching rule carries no block.
    const juce::MemoryBlock* find (const juce::String& pluginName) const;

    // Gives rule `index` its block (ignored for an index out of range).
    void setState (size_t index, juce::MemoryBlock state);

    size_t size() const { return rules.size(); }

private:
    static bool matches (const KnownSynthState& rule, const juce::String& lowerName);

    std::vector<KnownSynthState> rules;
};
