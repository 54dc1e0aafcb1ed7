#pragma once

#include <atomic>
#include <initializer_list>
#include <memory>

#include <juce_events/juce_events.h>

#include "gui/WaitFor.h"
#include "platform/ReadyWorkers.h"
#include "support/ThreadsNamed.h"

// True once work handed to each pool of ready workers now has begun. Work
// handed over while every worker of its pool is busy waits for one, on no
// thread and so under no name; the pools hand their work over in the order
// it came, so when this has begun, everything handed over before it has
// been given a worker that bears its name (or is done).
inline bool workWaitingForAWorkerBegan (int timeoutMs)
{
    const auto begun = std::make_shared<std::atomic<int>> (0);
    readyworkers::run ("Queue passed", [begun] { ++*begun; });
    readyworkers::runModuleWork ("Queue passed", [begun] { ++*begun; });
    return waitFor ([begun] { return begun->load() == 2; }, timeoutMs);
}

// Runs the message loop until no thread bears any of `names`, no such work
// waits for a worker, and what they posted before they ended has been
// delivered: whatever they would answer has arrived, so a test that then
// finds nothing late can trust it. A worker bears its work's name from the
// moment the work is handed to it, so work handed over but not yet begun
// counts too. An answer delivered may start more such work, which is waited
// for in turn. False when one still works, or still waits, after
// `timeoutMs`.
inline bool waitForWorkersToEnd (std::initializer_list<const char*> names, int timeoutMs = 8000)
{
    const auto anyWorks = [names] {
        for (const auto* name : names)
            if (threadsNamed (name) > 0)
                return true;
        return false;
    };
    for (int round = 0; round < 8; ++round)
    {
        if (! workWaitingForAWorkerBegan (timeoutMs) || ! waitFor ([&anyWorks] { return ! anyWorks(); }, timeoutMs))
            return false;
        // The queue is first in, first out: once this is delivered, so is
        // everything the workers posted before they ended.
        const auto delivered = std::make_shared<bool> (false);
        juce::MessageManager::callAsync ([delivered] { *delivered = true; });
        if (! waitFor ([delivered] { return *delivered; }, timeoutMs))
            return false;
        if (! workWaitingForAWorkerBegan (timeoutMs))
            return false;
        if (! anyWorks())
            return true;
    }
    return false;
}
