#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include <juce_events/juce_events.h>

#include "support/SanitizerSlowdown.h"

// Runs the message loop until the condition holds or the time is up. It returns
// as soon as the condition holds, so the limit is generous: it only bounds a
// failing test, and loading a real plug-in bundle on a busy machine is slow.
// The limit stretches with a sanitizer build's slowdown, as every bound does.
inline bool waitFor (const std::function<bool()>& condition, int timeoutMs = 8000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) (timeoutMs * sanitizerSlowdown);
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    return true;
}

// Runs the message loop for a while, for checks that something does not happen.
inline void runMessageLoopFor (int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}

// Runs the message loop until every message posted before the call has run
// (they run in the order they were posted): for checks that what the
// program posted did not do something. False when the time ran out first.
inline bool runWhatWasPosted (int timeoutMs = 8000)
{
    const auto ran = std::make_shared<std::atomic<bool>> (false);
    juce::MessageManager::callAsync ([ran] { ran->store (true); });
    return waitFor ([ran] { return ran->load(); }, timeoutMs);
}
