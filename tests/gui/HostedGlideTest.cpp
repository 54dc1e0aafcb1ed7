#include <gtest/gtest.h>

#include <cmath>

#include "gui/WaitFor.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "support/StoreEdit.h"
#include "support/TestSynthHearing.h"
#include "support/TestBundles.h"

// The processor playing a drawn glide into the test instrument, a real VST3
// bundle hosted through the framework's VST3 bridge: what the instrument
// hears and the pitch it plays.
namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

// Semitones (MIDI note numbers) of a sine over a stretch of samples, from
// its rising zero crossings.
double pitchOf (const std::vector<float>& samples, int from, int length)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (int i = from + 1; i < from + length; ++i)
    {
        const float a = samples[(size_t) i - 1], b = samples[(size_t) i];
        if (a < 0.0f && b >= 0.0f)
        {
            const double at = i - 1 + a / (a - b);
            if (first < 0.0)
                first = at;
            last = at;
            ++crossings;
        }
    }
    if (crossings < 2)
        return 0.0;
    const double hz = (crossings - 1) / (last - first) * rate;
    return 69.0 + 12.0 * std::log2 (hz / 440.0);
}

const juce::String synthPath = bundleOfBinary (NOCTEST_SYNTH_BINARY).getFullPathName();
} // namespace

TEST (HostedGlide, TheInstrumentHearsTheZoneAndEverySubStepAndPlaysTheDrawnPitch)
{
    NoctavelleAudioProcessor processor;
    processor.prepareToPlay (rate, blockSize);
    processor.transport.metronomeEnabled = false;
    processor.output.mpePitchBendRange = 24; // not the zone's default of 48

    ASSERT_TRUE (loadAndWait (processor.pluginHost, synthPath));
    ASSERT_TRUE (processor.pluginHost.isPluginLoaded());

    juce::AudioBuffer<float> audio (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (1 << 16);
    const auto runBlock = [&] {
        audio.clear();
        midi.clear();
        processor.processBlock (audio, midi);
    };
    runBlock(); // the host's own announcement after the load
    const int playStart = blockSize;

    // A fifth below A4 gliding up an octave over two beats (one second).
    NoteData glide;
    glide.noteNumber = 57;
    glide.startBeat = 0.0;
    glide.lengthBeats = 2.0;
    glide.velocity = 100;
    glide.pitchPoints = { PitchPoint { 0.0, 0.0 }, PitchPoint { 1.0, 12.0 } };
    storeEdit (processor.noteStore).addNote (glide);
    processor.togglePlayback (0.0);

    std::vector<float> out;
    for (int b = 0; b < 90; ++b)
    {
        runBlock();
        out.insert (out.end(), audio.getReadPointer (0), audio.getReadPointer (0) + blockSize);
    }

    const auto heard = heardBy (*processor.pluginHost.getPluginInstance());

    // The renderer's zone reaches the instrument whole: every member channel
    // gets its bend range after the zone itself, each part at a sample of its own.
    std::vector<std::pair<int, int>> memberRanges;
    int lastZoneSample = -1, noteOnSample = -1;
    for (const auto& h : heard)
    {
        if (h.sample < playStart)
            continue;
        if (h.message.isController() && h.message.getControllerNumber() == 6)
            memberRanges.emplace_back (h.message.getChannel(), h.message.getControllerValue());
        const auto cc = h.message.isController() ? h.message.getControllerNumber() : -1;
        if (cc == 6 || cc == 38 || cc == 100 || cc == 101)
        {
            EXPECT_GT (h.sample, lastZoneSample);
            lastZoneSample = std::max (lastZoneSample, h.sample);
        }
        if (h.message.isNoteOn())
        {
            noteOnSample = h.sample;
            break;
        }
    }
    ASSERT_EQ (memberRanges.size(), 15u);
    EXPECT_EQ (memberRanges[0], std::make_pair (1, 14));
    for (int ch = 2; ch <= 15; ++ch)
        EXPECT_EQ (memberRanges[(size_t) ch - 1], std::make_pair (ch, 24));
    EXPECT_GT (noteOnSample, lastZoneSample);

    // A block in the middle: 16 distinct bends, one at each sub-step.
    const int middle = playStart + 40 * blockSize;
    std::vector<int> bends;
    for (const auto& h : heard)
        if (h.sample >= middle && h.sample < middle + blockSize && h.message.isPitchWheel() && h.message.getChannel() == 2)
        {
            EXPECT_EQ ((h.sample - middle) % (blockSize / 16), 0) << h.sample;
            bends.push_back (h.message.getPitchWheelValue());
        }
    ASSERT_EQ (bends.size(), 16u);
    EXPECT_EQ (std::adjacent_find (bends.begin(), bends.end(), std::greater_equal<int>()), bends.end());

    // The pitch follows the drawn line, an octave over the second.
    for (int from = 4096; from + 2048 < (int) out.size() - blockSize; from += 4096)
    {
        const double seconds = (from + 1024) / rate;
        EXPECT_NEAR (pitchOf (out, from, 2048), 57.0 + 12.0 * seconds, 0.1) << "at " << seconds << " s";
    }
}
