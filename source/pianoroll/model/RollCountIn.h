#pragma once

// The beats clicked before playback (or the host's transport) starts: armed
// by Space, stepped by the roll's timer, cancelled by the next Space.
struct RollCountIn
{
    bool active = false;
    int stepsLeft = 0;
    double startBeat = 0.0;
    double nextStepMs = 0.0;                  // RollClock time of the next click
    double intervalMs = 500.0;
    bool spaceToHost = false;                 // ends by posting Space to the host

    void cancel() noexcept
    {
        active = false;
        stepsLeft = 0;
        spaceToHost = false;
    }
};
