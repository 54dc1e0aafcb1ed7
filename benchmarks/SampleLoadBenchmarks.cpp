#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>

#include <juce_audio_formats/juce_audio_formats.h>

#include "PeakMemory.h"
#include "instruments/SampleFileLoader.h"

// Loading a long sample as the sampler's LOAD does, against the framework's
// plain read of the same file into one buffer sized once by its header: the
// floor of what decoding it can cost. Ten minutes of 48 kHz stereo at 24
// bits (about 230 MB as floats), as WAV and as FLAC, written into a folder
// of the benchmark's own the first time. Run on one core (`taskset -c N`).
namespace
{
constexpr int rate = 48000;
constexpr int frames = rate * 600;

juce::File benchFolder()
{
    static const auto folder = [] {
        auto f = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("noctavelle-sample-bench");
        f.createDirectory();
        return f;
    }();
    return folder;
}

// Written a minute at a time: a slow chord with a little noise, so that
// FLAC has something to code.
juce::File tenMinutes (bool flac)
{
    const auto file = benchFolder().getChildFile (flac ? "ten-minutes.flac" : "ten-minutes.wav");
    if (file.existsAsFile())
        return file;
    std::unique_ptr<juce::AudioFormat> format;
    if (flac)
        format = std::make_unique<juce::FlacAudioFormat>();
    else
        format = std::make_unique<juce::WavAudioFormat>();
    const auto partial = file.getSiblingFile (file.getFileName() + ".part");
    partial.deleteFile();
    {
        std::unique_ptr<juce::AudioFormatWriter> writer (format->createWriterFor (new juce::FileOutputStream (partial), rate, 2, 24, {}, 0));
        if (writer == nullptr)
            return {};
        juce::AudioBuffer<float> minute (2, rate * 60);
        juce::Random random (3);
        for (int m = 0; m < 10; ++m)
        {
            for (int i = 0; i < minute.getNumSamples(); ++i)
            {
                const double t = (double) (m * minute.getNumSamples() + i) / rate;
                const auto v = (float) (0.3 * std::sin (2.0 * 3.14159265358979 * 220.0 * t) + 0.2 * std::sin (2.0 * 3.14159265358979 * 277.2 * t));
                minute.setSample (0, i, v + 0.01f * (random.nextFloat() - 0.5f));
                minute.setSample (1, i, -0.7f * v + 0.01f * (random.nextFloat() - 0.5f));
            }
            if (! writer->writeFromAudioSampleBuffer (minute, 0, minute.getNumSamples()))
                return {};
        }
    }
    return partial.moveFileTo (file) ? file : juce::File();
}

double threadCpuSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec + (double) now.tv_nsec * 1.0e-9;
}

// The framework's plain read: a reader on the file, one buffer of the
// length its header claims, one read.
bool plainRead (const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr)
        return false;
    juce::AudioBuffer<float> audio ((int) reader->numChannels, (int) reader->lengthInSamples);
    return reader->read (&audio, 0, (int) reader->lengthInSamples, 0, true, true);
}

bool load (const juce::File& file)
{
    const auto sample = SampleFileLoader::load (file.getFullPathName());
    return sample != nullptr && sample->length == frames;
}

// Processor time of the work, best of three.
template <typename Work>
double bestCpuSeconds (Work&& work)
{
    double best = 1.0e9;
    for (int i = 0; i < 3; ++i)
    {
        const auto start = threadCpuSeconds();
        work();
        best = std::min (best, threadCpuSeconds() - start);
    }
    return best;
}

template <typename Work>
void measure (benchmark::State& state, const juce::File& file, Work&& work)
{
    if (file == juce::File())
    {
        state.SkipWithError ("could not write the file");
        return;
    }
    for (auto _ : state)
        if (! work (file))
            state.SkipWithError ("the file did not read whole");
    state.counters["peak_MB"] = peakMemory::peakRiseMb ([&] { benchmark::DoNotOptimize (work (file)); });
    state.counters["sound_MB"] = (double) frames * 2 * sizeof (float) / (1024.0 * 1024.0);
    state.SetLabel (file.getFileName().toStdString());
}
} // namespace

// Processor time of SampleFileLoader::load, its peak memory, and its ratio
// to the plain read's best of three in the same run (`vsPlainRead`).
static void BM_LoadTenMinuteStereo24BitSample (benchmark::State& state)
{
    const auto file = tenMinutes (state.range (0) != 0);
    measure (state, file, load);
    if (file != juce::File())
        state.counters["vsPlainRead"] = bestCpuSeconds ([&] { load (file); }) / bestCpuSeconds ([&] { plainRead (file); });
}
BENCHMARK (BM_LoadTenMinuteStereo24BitSample)->ArgName ("flac")->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->Iterations (3);

static void BM_PlainReadTenMinuteStereo24BitFile (benchmark::State& state)
{
    measure (state, tenMinutes (state.range (0) != 0), plainRead);
}
BENCHMARK (BM_PlainReadTenMinuteStereo24BitFile)->ArgName ("flac")->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->Iterations (3);
