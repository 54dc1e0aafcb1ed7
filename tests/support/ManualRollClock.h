#pragma once

#include "pianoroll/model/RollClock.h"

// A clock the test moves by hand: timed steps run exactly at the times the
// test names, with no waiting.
class ManualRollClock : public RollClock
{
public:
    double nowMs() const override { return now; }
    void advance (double ms) { now += ms; }
    void set (double ms) { now = ms; }

private:
    double now = 1000000.0;
};
