/*
 * Keeps, behind one lock, which kinds of file are failing to write and the sentences about them
 * not yet handed out. Noting a failure adds a sentence only when that kind was not already
 * failing. A write that works clears the kind and withdraws its unsaid sentence. Taking the
 * sentences empties the list.
 */
#include "settings/FailedWrites.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <vector>

namespace
{
struct FailedWrites
{
    std::mutex lock;
    std::set<juce::String> failing;
    // Pairs of the failing kind and its full sentence, in the order first noted; the kind is what
    // lets a later successful write find and remove its sentence.
    std::vector<std::pair<juce::String, juce::String>> unsaid; // what, sentence
};

FailedWrites& failedWrites()
{
    // A function-local static, so it is built on first use, from whichever thread calls first.
    static FailedWrites writes;
    return writes;
}
} // namespace

void noteFailedWrite (const juce::String& what, const juce::File& file, const juce::String& why,
                      const juce::String& kept)
{
    auto& writes = failedWrites();
    const std::scoped_lock hold (writes.lock);
    // insert reports false when what is already failing, so two failed settings writes in a row
    // give one sentence, not two.
    if (writes.failing.insert (what).second)
        writes.unsaid.emplace_back (what, what + " could not be written to " + file.getFullPathName() + ": " + why
                                              + " " + kept);
}

void noteWriteWorked (const juce::String& what)
{
    auto& writes = failedWrites();
    const std::scoped_lock hold (writes.lock);
    writes.failing.erase (what);
    // Written after all before anyone was told: nothing was lost.
    auto& unsaid = writes.unsaid;
    unsaid.erase (std::remove_if (unsaid.begin(), unsaid.end(), [&what] (const auto& failure) { return failure.first == what; }),
                  unsaid.end());
}

juce::StringArray takeFailedWrites()
{
    auto& writes = failedWrites();
    const std::scoped_lock hold (writes.lock);
    juce::StringArray sentences;
    for (const auto& failure : writes.unsaid)
        sentences.add (failure.second);
    writes.unsaid.clear();
    return sentences;
}
