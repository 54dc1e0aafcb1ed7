#pragma once

#include <cstdint>

// The game controller's crosshair over the note area.
struct GamepadCursor
{
    double beat = 0.0;
    double pitch = 60.0;
    bool active = false;
    std::int64_t lastActivityMs = 0;
    double snappedBeat = 0.0;
    int roundedPitch = 60;
    float pulsePhase = 0.0f;
};
