#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/Oscilloscope.h"
#include "engine/ScopeFeed.h"
#include "platform/RootedUserFolders.h"
#include "platform/UserFolders.h"
#include "plugin/NoctavelleAudioProcessor.h"

namespace
{
constexpr double rate = 48000.0;

// A bright tone (a fundamental and two harmonics) filling the whole ring.
void fillWithTone (ScopeFeed& feed, double hz)
{
    std::vector<float> tone (ScopeFeed::ringSize);
    for (size_t i = 0; i < tone.size(); ++i)
    {
        const double phase = 6.283185307179586 * hz * (double) i / rate;
        tone[i] = (float) (0.4 * std::sin (phase) + 0.2 * std::sin (2.0 * phase) + 0.1 * std::sin (3.0 * phase));
    }
    feed.pushSamples (tone.data(), (int) tone.size());
}

// One frame of the open scope at its full size, 420 x 220, painted into an
// image: the ring's copy, the mode's window (with pitch detection in Auto,
// the trigger in Auto and MIDI) and the trace. Range: the trigger mode.
void BM_OscilloscopeFrame (benchmark::State& state)
{
    ::setenv ("NOCTAVELLE_SERVICE_URL", "http://127.0.0.1:9", 0);
    auto root = juce::File::createTempFile ("noctavelle-bench");
    root.createDirectory();
    setUserFoldersOverride (std::make_shared<RootedUserFolders> (root));
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        NoctavelleAudioProcessor processor;
        processor.prepareToPlay (rate, 512);
        fillWithTone (processor.rings.scope, 220.0);

        Oscilloscope scope (processor);
        scope.setSize (420, 220);
        scope.scopeSampleRate = rate;
        scope.triggerMode = (int) state.range (0);
        scope.targetNoteId = 1;
        scope.targetFrequency = 220.0f;
        juce::Image image (juce::Image::ARGB, 420, 220, true);

        for (auto _ : state)
        {
            juce::Graphics g (image);
            scope.paint (g);
            benchmark::DoNotOptimize (image.getPixelAt (100, 100));
        }
        state.SetLabel (scope.getStatusText().toStdString());
    }
    setUserFoldersOverride (nullptr);
    root.deleteRecursively();
}

// What the open scope costs block processing: one 64-sample block of output
// copied into the ring and the block's MIDI scanned for the note to follow.
// The budget is 0.2 % of the block's 1.33 ms at 48 kHz, 2.7 us.
void BM_ScopeFeedBlock64 (benchmark::State& state)
{
    ScopeFeed feed;
    std::vector<float> block (64, 0.25f);
    juce::MidiBuffer sent;
    sent.ensureSize (256);
    sent.addEvent (juce::MidiMessage::pitchWheel (2, 9000), 0);
    sent.addEvent (juce::MidiMessage::noteOn (2, 60, (juce::uint8) 100), 0);
    sent.addEvent (juce::MidiMessage::channelPressureChange (2, 90), 10);
    sent.addEvent (juce::MidiMessage::pitchWheel (2, 9100), 32);

    for (auto _ : state)
    {
        feed.pushSamples (block.data(), (int) block.size());
        feed.followNotes (sent, 24.0f);
        benchmark::DoNotOptimize (feed.getWriteIndex());
    }
    state.counters["blockPercent"] = benchmark::Counter ((double) state.iterations() * 64.0 / rate / 100.0,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK (BM_OscilloscopeFrame)->Arg (scopeAuto)->Arg (scopeMidi)->Arg (scopeSnap)->Arg (scopeFree)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ScopeFeedBlock64)->Unit (benchmark::kNanosecond);
