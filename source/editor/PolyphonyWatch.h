#pragma once

#include <cstdint>

// Decides, once per editor tick, whether the "Max polyphony reached" notice
// shows: when the renderer stole a voice since the last tick or when every
// voice slot of the current output mode sounds. After a notice it stays
// quiet for `cooldownTicks` ticks, however long the overload lasts.
//
// The renderer's voice count never exceeds its slots, so a threshold above
// them would never warn; the steal counter catches the notes that were cut.
class PolyphonyWatch
{
public:
    static constexpr int cooldownTicks = 180;

    // `stolenSoFar` is the renderer's steal counter at the time the watch
    // starts: steals before it are not warned about.
    explicit PolyphonyWatch (std::uint32_t stolenSoFar = 0) noexcept : lastStolen (stolenSoFar) {}

    // One tick. True when the notice shows now.
    bool step (int activeVoices, int voiceSlots, std::uint32_t stolenSoFar) noexcept;

    int getCooldown() const noexcept { return cooldown; }

private:
    int cooldown = 0;
    std::uint32_t lastStolen = 0;
};
