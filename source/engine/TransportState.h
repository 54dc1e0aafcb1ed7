#pragma once

#include <atomic>
#include <cstdint>

// Value of playbackMode.
enum PlaybackMode : int
{
    normalPlayback = 0,
    triggerPlayback = 1
};

// The loop values one block works with, read once at its start so that the
// block's position, its own transport's wrap and live recording agree even
// when the editor publishes new values in between.
struct LoopValues
{
    double startBar = 1.0;          // playback start bar, 1-based
    double count = 1.0;             // host-position looping is on above 1
    double sketchLengthBeats = 16.0;
    bool regionActive = false;
    double regionStart = 0.0;
    double regionEnd = 0.0;
};

// The transport as the editor, the piano roll and block processing share it:
// the host's position as the last block saw it, the processor's own
// transport with its requests, trigger playback, the metronome switch and
// the loop values the editor publishes every tick.
//
// Every member is an atomic: block processing runs on the audio thread and
// the editor on the message thread. Requests (stop, panic) are exchanged with
// false by the block that performs them.
struct TransportState
{
    // Written by block processing, read by the editor.
    std::atomic<double> hostPpq { 0.0 };
    std::atomic<double> hostBpm { 120.0 };
    std::atomic<bool> hostPlaying { false };
    // Every block counts, so the editor can tell that no audio device runs
    // the processor while its transport says playing.
    std::atomic<std::uint32_t> blocksProcessed { 0 };

    std::atomic<int> playbackMode { normalPlayback };
    std::atomic<int> triggerNote { -1 }; // -1: any note triggers
    std::atomic<bool> triggerHeld { false };
    std::atomic<int> triggerCount { 0 };
    std::atomic<bool> playing { false };
    std::atomic<double> playPosition { 0.0 }; // beats, at the next block start
    std::atomic<bool> stopRequested { false };
    std::atomic<bool> panicRequested { false };

    std::atomic<bool> metronomeEnabled { false };
    // The roll's count-in: each click starts once, from the next block,
    // whether or not the metronome is on.
    std::atomic<bool> downbeatClickRequested { false };
    std::atomic<bool> beatClickRequested { false };

    std::atomic<double> loopStartBar { 1.0 };
    std::atomic<double> loopCount { 1.0 };
    std::atomic<double> sketchLengthBeats { 16.0 };
    std::atomic<bool> loopRegionActive { false };
    std::atomic<double> loopRegionStart { 0.0 };
    std::atomic<double> loopRegionEnd { 0.0 };

    LoopValues loadLoop() const noexcept
    {
        LoopValues loop;
        loop.startBar = loopStartBar.load();
        loop.count = loopCount.load();
        loop.sketchLengthBeats = sketchLengthBeats.load();
        loop.regionActive = loopRegionActive.load();
        loop.regionStart = loopRegionStart.load();
        loop.regionEnd = loopRegionEnd.load();
        return loop;
    }
};
