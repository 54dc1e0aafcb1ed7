#pragma once

#include "pianoroll/model/RollClock.h"

// The clock every roll uses unless a test hands it another: the framework's
// high-resolution millisecond counter, which a change of the system's date
// or time zone does not move.
class SteadyRollClock : public RollClock
{
public:
    double nowMs() const override;
};

// One instance shared by every roll.
const RollClock& getSteadyRollClock();
