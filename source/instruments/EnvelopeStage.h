#pragma once

// Stage of a built-in instrument voice's envelope. The values are shown by the
// instrument pages, so they are fixed.
enum class EnvelopeStage : int
{
    idle = 0,
    attack = 1,
    hold = 2,
    decay = 3,
    sustain = 4,
    release = 5
};
