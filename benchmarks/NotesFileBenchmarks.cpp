#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include <juce_core/juce_core.h>

#include "../tests/support/LargeNotesFiles.h"
#include "PeakMemory.h"
#include "engine/NotesBuilder.h"
#include "files/MidiFileImport.h"
#include "files/MpeNotesFile.h"
#include "files/NotesFileReader.h"

// Files past what Import and Merge take, read as they read them: how long
// the answer takes and how far the process's memory rises meanwhile.

namespace
{
juce::File benchFolder()
{
    static const auto folder = [] {
        auto f = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("noctavelle-notes-file-bench");
        f.createDirectory();
        return f;
    }();
    return folder;
}


juce::File controllerFile (std::size_t events)
{
    const auto file = benchFolder().getChildFile ("controllers-" + juce::String ((juce::int64) events) + ".mid");
    const auto bytes = largeNotesFiles::controllerMidi (events);
    if (file.getSize() != (juce::int64) bytes.size())
        file.replaceWithData (bytes.data(), bytes.size());
    return file;
}

// Notes whose pressure lanes hold as many points as a curve may, to about
// `megabytes`: each point takes about as much room in a saved sketch as in
// the file, so a file this large could never be kept.
juce::File largeMpeFile (int megabytes)
{
    const auto file = benchFolder().getChildFile ("large-" + juce::String (megabytes) + ".mpe");
    if (file.getSize() >= (juce::int64) megabytes << 20)
        return file;

    NoteData note;
    note.lengthBeats = 1.0;
    for (int i = 0; i < maxCurvePoints; ++i)
        note.pressurePoints.push_back ({ i / (maxCurvePoints - 1.0), 0.5 });
    const auto one = MpeNotesFile::writeText ({ note }, {}).size();
    std::vector<NoteData> notes ((std::size_t) ((std::size_t) megabytes << 20) / one + 1, note);
    for (std::size_t i = 0; i < notes.size(); ++i)
        notes[i].startBeat = (double) i;
    MpeNotesFile::writeFile (file, notes, {});
    return file;
}

// The file from the issue: 63 MB, 22 million events. Refused after counting.
constexpr std::size_t hugeEventCount = (63u << 20) / 3;
} // namespace

static void BM_RefuseMidiFileOf22MillionControllerEvents (benchmark::State& state)
{
    const auto file = controllerFile (hugeEventCount);
    const auto import = [&file] {
        const auto read = NotesFileReader::readNotesFile (file);
        return read.status;
    };
    for (auto _ : state)
        if (import() != NotesFileResult::Status::tooLarge)
            state.SkipWithError ("not refused");
    state.counters["peak_MB"] = peakMemory::peakRiseMb ([&] { benchmark::DoNotOptimize (import()); });
    state.SetLabel (std::to_string (file.getSize() >> 20) + " MB");
}
BENCHMARK (BM_RefuseMidiFileOf22MillionControllerEvents)->Unit (benchmark::kMillisecond)->Iterations (3);

// The most events a file may have: what a person waits for at worst.
static void BM_ImportMidiFileAtTheEventCap (benchmark::State& state)
{
    const auto file = controllerFile (MidiFileImport::maxEvents);
    const auto import = [&file] { return NotesFileReader::readNotesFile (file).notes.size(); };
    for (auto _ : state)
        if (import() != 1)
            state.SkipWithError ("the note was not read");
    state.counters["peak_MB"] = peakMemory::peakRiseMb ([&] { benchmark::DoNotOptimize (import()); });
    state.SetLabel (std::to_string (file.getSize() >> 20) + " MB");
}
BENCHMARK (BM_ImportMidiFileAtTheEventCap)->Unit (benchmark::kMillisecond)->Iterations (3);

// 250 MB of notes: refused by its size.
static void BM_RefuseMpeFileOf250Megabytes (benchmark::State& state)
{
    const auto file = largeMpeFile (250);
    const auto import = [&file] { return NotesFileReader::readNotesFile (file).status; };
    for (auto _ : state)
        if (import() != NotesFileResult::Status::tooLarge)
            state.SkipWithError ("not refused");
    state.counters["peak_MB"] = peakMemory::peakRiseMb ([&] { benchmark::DoNotOptimize (import()); });
    state.SetLabel (std::to_string (file.getSize() >> 20) + " MB");
}
BENCHMARK (BM_RefuseMpeFileOf250Megabytes)->Unit (benchmark::kMillisecond)->Iterations (3);
