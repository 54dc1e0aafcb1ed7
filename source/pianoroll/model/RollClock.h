#pragma once

// The one source of time for the roll's timed steps: milliseconds that never
// go backwards. The roll reads it for holds, debounces, count-ins, toasts and
// timeouts; tests hand in a clock they move by hand.
class RollClock
{
public:
    virtual ~RollClock() = default;
    virtual double nowMs() const = 0;
};
