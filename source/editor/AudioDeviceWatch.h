#pragma once

#include <cstdint>

// Tells, once per editor tick, whether playback runs without audio: the
// transport says playing but block processing has not run for a while. The
// standalone program without an open audio device shows PLAYING while
// nothing moves; the status line says why instead.
class AudioDeviceWatch
{
public:
    // About half a second of editor ticks without a block: a device that
    // is open delivers many blocks in that time, even with large buffers.
    static constexpr int quietTicksBeforeNotice = 15;

    // One tick with the transport's playing flag and the processor's count
    // of blocks so far. True while the notice shows.
    bool step (bool playing, std::uint32_t blocksSoFar) noexcept;
    // What the last step said: playback waits for a device, so nothing moves.
    bool isWaiting() const noexcept { return quietTicks >= quietTicksBeforeNotice; }

private:
    std::uint32_t lastBlocks = 0;
    int quietTicks = 0;
};
