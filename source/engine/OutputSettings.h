#pragma once

#include <atomic>

#include "engine/OutputMode.h"

// Where the processor's output goes and how it sounds: the routing switches,
// the MIDI output mode with its bend ranges and the choice of built-in sound
// source. The editor's dialogs and buttons and the state reader write them,
// block processing reads them once per block; `bypassed` goes the other way,
// so that the piano roll can show that the host has switched the processor off.
struct OutputSettings
{
    std::atomic<bool> outputEnabled { true };         // off silences the processor and drops previews
    std::atomic<bool> offlineRenderActive { false };  // an audio export runs; blocks are silent
    std::atomic<bool> bypassed { false };             // written by block processing
    std::atomic<bool> muted { false };                // audio is cleared after rendering
    std::atomic<bool> midiOutputEnabled { true };
    std::atomic<bool> internalAudioEnabled { true };
    std::atomic<int> mpePitchBendRange { 48 };
    std::atomic<int> midiOutputMode { mpeOutput };    // OutputMode
    std::atomic<int> monoBendRange { 12 };

    // The built-in instrument sounds when no plug-in is hosted.
    std::atomic<bool> builtInActive { true };
    std::atomic<bool> builtInIsSampler { false };
};
