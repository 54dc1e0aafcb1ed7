#pragma once

#include <cstdint>

// The crosshair a game controller's left stick moves over the roll. It shows
// up in the middle of the visible area on the first movement and hides five
// seconds after the last one.
struct GamepadCursor
{
    double beat = 0.0;                        // >= 0
    double pitch = 0.0;                       // 0 .. 127, fractional
    bool active = false;
    std::int64_t lastActivityMillis = 0;      // wall clock of the last movement
    double snappedBeat = 0.0;                 // beat on the controller's step
    int roundedPitch = 0;                     // pitch rounded, 0 .. 127
    float pulsePhase = 0.0f;                  // 0 .. 1, the crosshair's pulse

    // One controller tick: stickX and stickY are the left stick (-1 .. 1),
    // nowMillis the wall clock; speed scales the movement.
    void updateFromStick (float stickX, float stickY, bool connected, std::int64_t nowMillis,
                          double visibleStartBeat, double visibleEndBeat, int lowPitch, int highPitch,
                          float speed) noexcept;
};
