/*
 * Times the file paths a sketch takes: writing and reading the project's MPE note files, importing
 * a Standard MIDI File, rendering a WAV offline through the processor, and scanning a long WAV on
 * a background thread. Every benchmark works on files in one shared temp folder, and the input
 * each reads is built or written before its timed loop starts, so only the read, write, render or
 * scan is measured. The same 10,000-note curved sketch feeds both MPE file benchmarks.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include <juce_audio_formats/juce_audio_formats.h>

#include "files/AudioScanner.h"
#include "files/MidiFileImport.h"
#include "files/MpeNotesFile.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "plugin/OfflineAudioExport.h"

namespace
{
juce::File benchFolder()
{
    // The folder is created once per process, on the first call, because the static is initialised
    // only then; later calls return the same path.
    static const auto folder = [] {
        auto f = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("noctavelle-file-bench");
        f.createDirectory();
        return f;
    }();
    return folder;
}

// A note with a bent pitch curve and pressure and slide lanes.
NoteData curvedNote (int i, double start, double length)
{
    // Note numbers cycle through 40..79 and velocities through 60..119, so a long sketch repeats
    // pitches instead of running out of range.
    NoteData n;
    n.noteNumber = 40 + i % 40;
    n.startBeat = start;
    n.lengthBeats = length;
    n.velocity = 60 + i % 60;
    n.pitchPoints = { { 0.0, 0.0 }, { 0.3, 0.75, -0.05, 0.1, 0.05, -0.1, false }, { 0.7, -0.5 }, { 1.0, 0.0 } };
    n.pressurePoints = { { 0.0, 0.2 }, { 0.5, 0.9 }, { 1.0, 0.4 } };
    n.slidePoints = { { 0.0, 0.5 }, { 1.0, 0.6 } };
    return n;
}

std::vector<NoteData> curvedSketch (int count)
{
    std::vector<NoteData> notes;
    for (int i = 0; i < count; ++i)
        notes.push_back (curvedNote (i, i * 0.25, 1.0 + (i % 7) * 0.1));
    return notes;
}
} // namespace

static void BM_WriteMpeFile10000Notes (benchmark::State& state)
{
    const auto notes = curvedSketch (10000);
    const auto file = benchFolder().getChildFile ("write.mpe");
    for (auto _ : state)
        benchmark::DoNotOptimize (MpeNotesFile::writeFile (file, notes, {}));
    // Read after the loop, the size is that of the last write, since every iteration overwrites
    // the same file.
    state.SetLabel (std::to_string (file.getSize()) + " bytes");
}
BENCHMARK (BM_WriteMpeFile10000Notes)->Unit (benchmark::kMillisecond);

static void BM_ReadMpeFile10000Notes (benchmark::State& state)
{
    const auto file = benchFolder().getChildFile ("read.mpe");
    // Written once outside timing; each iteration then only parses it.
    MpeNotesFile::writeFile (file, curvedSketch (10000), {});
    for (auto _ : state)
    {
        auto notes = MpeNotesFile::readFile (file).notes;
        if (notes.size() != 10000)
            state.SkipWithError ("wrong note count");
        benchmark::DoNotOptimize (notes);
    }
}
BENCHMARK (BM_ReadMpeFile10000Notes)->Unit (benchmark::kMillisecond);

static void BM_ImportMidiFile10000Notes (benchmark::State& state)
{
    juce::MidiMessageSequence track;
    for (int i = 0; i < 10000; ++i)
    {
        // At 480 ticks per quarter note the 120-tick spacing puts a note on every quarter beat,
        // each lasting 100 ticks, spread over all 16 channels.
        track.addEvent (juce::MidiMessage::noteOn (1 + i % 16, 36 + i % 60, (juce::uint8) 100).withTimeStamp (i * 120.0));
        track.addEvent (juce::MidiMessage::noteOff (1 + i % 16, 36 + i % 60).withTimeStamp (i * 120.0 + 100.0));
    }
    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (480);
    midi.addTrack (track);
    const auto file = benchFolder().getChildFile ("import.mid");
    // JUCE's FileOutputStream appends to an existing file, so a file left by an earlier run is
    // deleted first.
    file.deleteFile();
    {
        juce::FileOutputStream out (file);
        midi.writeTo (out);
    }
    for (auto _ : state)
    {
        auto notes = MidiFileImport::readFile (file).notes;
        if (notes.size() != 10000)
            state.SkipWithError ("wrong note count");
        benchmark::DoNotOptimize (notes);
    }
}
BENCHMARK (BM_ImportMidiFile10000Notes)->Unit (benchmark::kMillisecond);

// 1,000 notes with curves, 14 sounding at any time, through the built-in
// synthesizer; the counter is the speed against real time.
static void BM_OfflineExport1000Notes (benchmark::State& state)
{
    std::vector<NoteData> notes;
    for (int i = 0; i < 1000; ++i)
        notes.push_back (curvedNote (i, i * 0.25, 14 * 0.25 - 0.01));

    NoctavelleAudioProcessor processor;
    processor.prepareToPlay (44100.0, 512);
    OfflineAudioExport exporter (processor);
    // With notes every quarter beat lasting 3.49 beats, fourteen overlap at once; the export ends
    // at the last note's end, 249.75 + 3.49 = 253.24 beats.
    const auto settings = exporter.makeSettings (notes.back().startBeat + notes.back().lengthBeats);
    const double seconds = (double) offlineRenderLength (settings) / settings.sampleRate;
    const auto file = benchFolder().getChildFile ("export.wav");

    exporter.begin();
    for (auto _ : state)
        benchmark::DoNotOptimize (exporter.render (file, notes, settings));
    exporter.end();
    // As a rate, audio seconds times iterations is divided by elapsed wall time, giving seconds of
    // audio rendered per second.
    state.counters["xRealTime"] = benchmark::Counter (seconds * (double) state.iterations(), benchmark::Counter::kIsRate);
    state.SetLabel (std::to_string ((int) seconds) + " s of audio");
}
BENCHMARK (BM_OfflineExport1000Notes)->Unit (benchmark::kMillisecond)->UseRealTime();

// Five minutes of stereo at 44.1 kHz, from startScan until the rows are
// published; the message thread only starts it.
static void BM_ScanFiveMinuteStereoFile (benchmark::State& state)
{
    const auto file = benchFolder().getChildFile ("five-minutes.wav");
    constexpr int rate = 44100;
    constexpr int length = rate * 300;
    // Sixteen-bit stereo takes 4 bytes a frame, so a file at least 13,230,000 × 4 bytes long from
    // an earlier run is reused instead of regenerated.
    if (file.getSize() < (juce::int64) length * 4)
    {
        juce::AudioBuffer<float> audio (2, length);
        for (int i = 0; i < length; ++i)
        {
            const float v = 0.3f * std::sin (i * 0.05f) + 0.2f * std::sin (i * 0.0131f);
            audio.setSample (0, i, v);
            audio.setSample (1, i, -0.5f * v);
        }
        file.deleteFile();
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (file), rate, 2, 16, {}, 0));
        writer->writeFromAudioSampleBuffer (audio, 0, length);
    }

    double longestStart = 0.0;
    for (auto _ : state)
    {
        AudioScanner scanner;
        const auto started = std::chrono::steady_clock::now();
        scanner.startScan (file.getFullPathName(), 120.0, 0.0);
        // Only the call that starts the scan is timed here, and the longest of the iterations is
        // kept.
        longestStart = std::max (longestStart, std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - started).count());
        while (scanner.isBusy())
            std::this_thread::sleep_for (std::chrono::microseconds (500));
        if (! scanner.hasScan())
            state.SkipWithError ("no rows");
    }
    state.counters["startScanMs"] = longestStart;
}
BENCHMARK (BM_ScanFiveMinuteStereoFile)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (3);
