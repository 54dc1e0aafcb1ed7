/*
 * Advances the controller crosshair by one tick. Stick deflection past the dead zone stamps the
 * activity time and, on first use, places the crosshair at the middle of the visible beats and
 * pitches. The squared deflection then moves it, and five seconds without deflection hide it
 * again.
 */
#include "pianoroll/model/GamepadCursor.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float deadZone = 0.01f;
constexpr std::int64_t hideAfterMillis = 5000;
constexpr float beatsPerTick = 0.05f;
constexpr float rowsPerTick = -0.08f;        // stick up (negative y) raises the pitch
constexpr float pulseStep = 0.02f;

// Squared, so small deflections move finely.
float shaped (float value) noexcept
{
    // Sign times square keeps the direction while shrinking small moves: a half deflection of 0.5
    // moves at 0.25 of full speed.
    return (value < 0.0f ? -1.0f : (value > 0.0f ? 1.0f : 0.0f)) * value * value;
}
} // namespace

void GamepadCursor::updateFromStick (float stickX, float stickY, bool connected, std::int64_t nowMillis,
                                     double visibleStartBeat, double visibleEndBeat, int lowPitch, int highPitch,
                                     float speed) noexcept
{
    if (std::abs (stickX) > deadZone || std::abs (stickY) > deadZone)
    {
        lastActivityMillis = nowMillis;
        if (! active)
        {
            active = true;
            beat = (visibleStartBeat + visibleEndBeat) / 2.0;
            pitch = (lowPitch + highPitch) / 2.0;
        }
    }

    // This runs after the stamp above, so a stick that is still moving never hides the cursor.
    if (active && nowMillis - lastActivityMillis > hideAfterMillis)
        active = false;

    if (! active || ! connected)
        return;

    // At full deflection and speed 1, one tick moves 0.05 beats, or 0.08 pitch rows the other way
    // to y.
    beat = std::max (0.0, beat + (double) (shaped (stickX) * beatsPerTick * speed));
    pitch = std::clamp (pitch + (double) (shaped (stickY) * rowsPerTick * speed), 0.0, 127.0);
    roundedPitch = std::clamp ((int) std::round (pitch), 0, 127);

    pulsePhase += pulseStep;
    if (pulsePhase > 1.0f)
        pulsePhase -= 1.0f;
}
