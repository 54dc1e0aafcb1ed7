/*
 * Gives every synth name one comparison key, trimmed and lower-cased, and sorts entries by that
 * key. A path is keyed by its file name without the extension. The sort orders indices against
 * keys made once, with a stable sort, then moves the entries into their new places.
 */
#include "hosting/scan/SynthNames.h"

#include <numeric>
#include <vector>

juce::String synthNameKey (const juce::String& name)
{
    return name.trim().toLowerCase();
}

juce::String synthStemKey (const juce::String& path)
{
    return synthNameKey (juce::File::createFileWithoutCheckingPath (path).getFileNameWithoutExtension());
}

void sortSynthsByName (juce::Array<SynthEntry>& entries)
{
    // Each key is made once rather than twice per comparison: a deep scan
    // can list many thousands of bundles.
    std::vector<juce::String> keys;
    keys.reserve ((size_t) entries.size());
    for (const auto& e : entries)
        keys.push_back (synthNameKey (e.name));
    std::vector<int> order ((size_t) entries.size());
    std::iota (order.begin(), order.end(), 0);
    std::stable_sort (order.begin(), order.end(), [&keys] (int a, int b) { return keys[(size_t) a] < keys[(size_t) b]; });

    juce::Array<SynthEntry> sorted;
    sorted.ensureStorageAllocated (entries.size());
    // Each index comes up exactly once, so every entry is moved out once before the swap replaces
    // the array.
    for (const auto i : order)
        sorted.add (std::move (entries.getReference (i)));
    entries.swapWith (sorted);
}
