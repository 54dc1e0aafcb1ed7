/*
 * Returns the injected clock when set, else JUCE's high-resolution millisecond counter.
 */
#include "pianoroll/input/RollInputServices.h"

std::int64_t RollInputServices::now() const
{
    if (nowMs)
        return nowMs();
    return (std::int64_t) juce::Time::getMillisecondCounterHiRes();
}
