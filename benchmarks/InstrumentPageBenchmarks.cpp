#include <benchmark/benchmark.h>

#include <cmath>

#include "gui/instruments/BuiltInSynthPanel.h"
#include "gui/instruments/SampleWaveformView.h"
#include "gui/instruments/SynthDisplays.h"

namespace
{
// Ten minutes of stereo at 44.1 kHz: the longest sample the view is asked to
// repaint quickly.
std::unique_ptr<SampleData> makeLongSample()
{
    auto sample = std::make_unique<SampleData>();
    const int length = 44100 * 600;
    sample->samples.setSize (2, length);
    for (int ch = 0; ch < 2; ++ch)
    {
        float* d = sample->samples.getWritePointer (ch);
        for (int i = 0; i < length; ++i)
            d[i] = 0.6f * std::sin ((float) i * 0.031f) * (float) ((i / 44100) % 7 + 1) / 7.0f;
    }
    sample->length = length;
    sample->numChannels = 2;
    sample->loopEnd = length;
    sample->loopMode = 1;
    return sample;
}
} // namespace

// A repaint of the whole sample, with its loop and markers, from the overview
// built at load.
static void BM_SampleWaveformViewRepaint10MinStereo (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    BuiltInSampler sampler;
    sampler.setSample (makeLongSample());
    SampleWaveformView view;
    view.engine = &sampler;
    view.setSize (1180, 100);
    view.refreshOverview();
    juce::Image image (juce::Image::ARGB, 1180, 100, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        view.paintEntireComponent (g, false);
    }
    state.SetLabel ("budget 4 ms");
}
BENCHMARK (BM_SampleWaveformViewRepaint10MinStereo)->Unit (benchmark::kMillisecond);

// The four live displays, as a synth page of 1200 x 800 paints them.
static void BM_SynthDisplaysRepaint (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    BuiltInSynth synth;
    synth.setWaveform (1);
    synth.setUnisonVoices (7);
    synth.setCutoff (2000.0);
    synth.setResonance (0.6);
    const juce::Rectangle<float> box { 0, 0, 277, 180 };
    juce::Image image (juce::Image::ARGB, 1200, 800, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        SynthDisplays::paintWave (g, box, synth);
        SynthDisplays::paintUnison (g, box.translated (600, 0), synth);
        SynthDisplays::paintEnvelope (g, box.translated (0, 400), synth, -1);
        SynthDisplays::paintFilterResponse (g, box.translated (600, 400), synth);
    }
    state.SetLabel ("budget 2 ms");
}
BENCHMARK (BM_SynthDisplaysRepaint)->Unit (benchmark::kMillisecond);

// The whole synth page, knobs and displays, for scale.
static void BM_SynthPanelRepaint (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    BuiltInSynth synth;
    BuiltInSynthPanel panel;
    panel.engine = &synth;
    panel.setSize (1188, 746);
    juce::Image image (juce::Image::ARGB, 1188, 746, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        panel.paintEntireComponent (g, false);
    }
}
BENCHMARK (BM_SynthPanelRepaint)->Unit (benchmark::kMillisecond);
