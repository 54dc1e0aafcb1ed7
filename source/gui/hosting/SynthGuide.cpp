/*
 * Picks the guide text for a synth name and grades a guide into a CompatTier by keywords.
 */
#include "gui/hosting/SynthGuide.h"

juce::String pickSynthGuide (const juce::Array<SynthEntry>& entries, const juce::String& name)
{
    // A case-insensitive exact match with a guide wins; an exact match with no guide leaves the
    // choice to the search below.
    for (const auto& entry : entries)
        if (entry.name.equalsIgnoreCase (name))
        {
            if (entry.guide.isNotEmpty())
                return entry.guide;
            break;
        }

    const SynthEntry* best = nullptr;
    // Case-sensitive containment, longest entry name winning: for "Synth X2", "Synth X" beats
    // "Synth".
    for (const auto& entry : entries)
        if (entry.name.isNotEmpty() && entry.guide.isNotEmpty() && name.contains (entry.name)
            && (best == nullptr || entry.name.length() > best->name.length()))
            best = &entry;
    if (best != nullptr)
        return best->guide;

    return name + " may or may not be MPE compatible.\nPlease refer to " + name
           + "'s documentation for MPE setup instructions.";
}

int badgeTypeForGuide (const juce::String& guide)
{
    const auto lower = guide.toLowerCase();
    const auto any = [&lower] (std::initializer_list<const char*> words)
    {
        for (auto* w : words)
            if (lower.contains (w))
                return true;
        return false;
    };
    // Order matters: a guide with both "no mpe" and "ready" is NotSynth. The fallback text above
    // grades Unknown.
    if (any ({ "no mpe", "not supported", "basic midi only" }))
        return CompatTier::NotSynth;
    if (any ({ "ready", "out of the box", "mpe presets" }))
        return CompatTier::Verified;
    if (lower.contains ("may or may not"))
        return CompatTier::Unknown;
    return CompatTier::Compatible;
}
