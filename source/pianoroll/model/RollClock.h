#pragma once

#include <juce_core/juce_core.h>

// Monotonic milliseconds for the roll's timed rules (throttles, holds,
// debounces). Tests hand the roll a clock of their own to step time.
class RollClock
{
public:
    virtual ~RollClock() = default;
    virtual double nowMs() const { return juce::Time::getMillisecondCounterHiRes(); }

    // The system's clock, for whoever was given none.
    static const RollClock& system()
    {
        static const RollClock clock;
        return clock;
    }
};
