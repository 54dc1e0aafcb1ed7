#pragma once

#include <vector>

#include <juce_core/juce_core.h>

// A starting state for a freshly created instance of one known synth.
struct KnownSynthState
{
    juce::String name;       // the plug-in's name, exactly as it reports it
    juce::String maker;      // its manufacturer, exactly as it reports it
    juce::MemoryBlock state; // empty: the entry applies nothing
};

// The table of known synths' starting states. A state block only makes sense
// to the very plug-in that wrote it, so an entry applies to one name of one
// maker and nothing else: a look-alike name ("... FX", "... 2", another
// maker's product) never receives a block it was not made for.
class KnownSynthStates
{
public:
    KnownSynthStates() = default;
    explicit KnownSynthStates (std::vector<KnownSynthState> entries);

    // What the product carries: nothing. Other makers' state blocks are
    // their data, which we do not ship.
    static KnownSynthStates shipped();

    // The block for exactly this plug-in, or null.
    const juce::MemoryBlock* find (const juce::String& pluginName, const juce::String& maker) const;

    size_t size() const { return entries.size(); }

private:
    std::vector<KnownSynthState> entries;
};
