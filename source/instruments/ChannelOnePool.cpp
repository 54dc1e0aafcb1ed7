/*
 * Keeps the single bend shared by all of channel 1's notes, and its range as set by RPN 0.
 */
#include "instruments/ChannelOnePool.h"

ChannelOnePool::ChannelOnePool()
{
    channel1Notes.fill (-1);
}

double ChannelOnePool::applyPitchBend (int value14) noexcept
{
    // At range 12, value 0 gives −12 and 16383 gives 8191/8192 × 12, about 11.999.
    channel1Bend = (double) (value14 - 8192) / 8192.0 * channel1BendRange;
    return channel1Bend;
}

void ChannelOnePool::applyController (int controller, int value) noexcept
{
    // Data entry changes the range only while RPN 0/0 is selected. The selection starts at
    // 127/127, so entry before a selection is ignored.
    if (controller == 101)
        rpnMsb = value;
    else if (controller == 100)
        rpnLsb = value;
    else if (controller == 6 && rpnMsb == 0 && rpnLsb == 0)
        channel1BendRange = (double) value;
}
