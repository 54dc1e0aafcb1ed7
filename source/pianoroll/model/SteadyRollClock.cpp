/*
 * Implements the steady clock over the framework's high-resolution millisecond counter and keeps
 * one function-local static instance that every caller shares.
 */
#include "pianoroll/model/SteadyRollClock.h"

#include <juce_core/juce_core.h>

double SteadyRollClock::nowMs() const
{
    return juce::Time::getMillisecondCounterHiRes();
}

const RollClock& getSteadyRollClock()
{
    static const SteadyRollClock clock;
    return clock;
}
