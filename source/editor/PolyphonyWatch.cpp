#include "editor/PolyphonyWatch.h"

bool PolyphonyWatch::step (int activeVoices, int voiceSlots, std::uint32_t stolenSoFar) noexcept
{
    // A steal during the quiet time is not saved up for later.
    const bool stolen = stolenSoFar != lastStolen;
    lastStolen = stolenSoFar;

    if (cooldown > 0)
        --cooldown;

    if (cooldown > 0 || (! stolen && activeVoices < voiceSlots))
        return false;

    cooldown = cooldownTicks;
    return true;
}
