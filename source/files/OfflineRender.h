#pragma once

#include <functional>
#include <vector>

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include "engine/NoteData.h"
#include "engine/OutputMode.h"

// What the offline render plays and how its MIDI is made: the renderer is
// set up as playback sets it up (output mode and bend ranges), so the file
// sounds like what the user hears.
struct OfflineRenderSettings
{
    double sampleRate = 44100.0;
    int blockSize = 512;
    double tempo = 120.0;     // beats per minute; 120 when not above 0
    double startBeat = 0.0;
    double endBeat = 0.0;
    double tailSeconds = 2.0;
    int bitsPerSample = 24;
    int outputMode = mpeOutput;
    int mpeBendRange = 48;
    int monoBendRange = 12;
};

// Sounds one block of MIDI through one instrument into the buffer.
using RenderBlockCallback = std::function<void (juce::AudioBuffer<float>&, juce::MidiBuffer&)>;

// Called after each block with the fraction done; answering false stops the
// render, which then fails.
using RenderProgress = std::function<bool (double)>;

// The longest render, a day of sound.
constexpr double offlineRenderLongestSeconds = 24.0 * 60.0 * 60.0;

// The length in samples: the notes from startBeat to endBeat plus the tail,
// at most offlineRenderLongestSeconds; 0 for a length that is no number.
juce::int64 offlineRenderLength (const OfflineRenderSettings& settings);

// Renders the notes from startBeat to endBeat plus the tail into a stereo
// WAV file. Chopped notes are cut into their slices exactly as playback cuts
// them. The file is written beside `target` and renamed over it only when
// the whole length was rendered, so a failure (the file cannot be written,
// the instrument throws, the render is stopped) leaves an existing file as
// it was; false then. After the last block every voice is released through
// the instrument once more, unheard.
bool renderOfflineToWav (const juce::File& target, RenderBlockCallback callback, const std::vector<NoteData>& notes,
                         OfflineRenderSettings settings, const RenderProgress& progress = {});

// Whether sound of `peak` (the largest magnitude of the float blocks given
// to the writer) left anything but zeros in the WAV file it wrote at
// `bitsPerSample`: sound below one step of the file may or may not have, and
// the file is then read back. False when it cannot be read.
bool renderedWavHoldsSound (const juce::File& wav, float peak, int bitsPerSample);
