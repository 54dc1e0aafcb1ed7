/*
 * Counts the editor ticks in which the transport is playing but the block count has not moved; a
 * stop or a new block resets the count, which stops rising at the threshold.
 */
#include "editor/AudioDeviceWatch.h"

bool AudioDeviceWatch::step (bool playing, std::uint32_t blocksSoFar) noexcept
{
    const bool moved = blocksSoFar != lastBlocks;
    lastBlocks = blocksSoFar;
    if (! playing || moved)
        quietTicks = 0;
    else if (quietTicks < quietTicksBeforeNotice)
        ++quietTicks;
    return quietTicks >= quietTicksBeforeNotice;
}
