#include "files/AudioScanner.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>
#include <utility>

#include "files/ScanSpectrum.h"
#include "instruments/SampleFileLoader.h"
#include "platform/RegularFile.h"

namespace
{
bool hasScanExtension (const juce::File& file)
{
    return juce::StringArray::fromTokens (AudioScanner::filePatterns, ";", "")
        .contains ("*" + file.getFileExtension(), true);
}
} // namespace

// What a loader works on. A loader holds its own share, so the state lives
// as long as the last of the scanner and the loaders it started.
struct AudioScanner::State
{
    struct Audio
    {
        std::vector<float> samples;
        double sampleRate = 44100.0;
        double bpm = 120.0;
        double beatOffset = 0.0;
    };

    // A scan stops when its loader is told to (cancelled, superseded, or
    // the scanner went), or when a newer scan has started.
    using Stopped = std::function<bool()>;

    // Decodes and analyses on the loader thread; publishes only when not
    // stopped.
    void analyse (const juce::String& path, double bpm, double beatOffset, unsigned scan, int hop, const Stopped& stopped);
    void setProgress (unsigned scan, float value) noexcept;
    bool analyseRows (const Audio& source, unsigned scan, int hop, std::vector<ScanRow>& into, const Stopped& stopped);
    // Swaps the audio the audio thread plays and frees the old one once the
    // audio thread is done with it; audio of a stopped scan is never swapped
    // in.
    void publishAudio (std::shared_ptr<const Audio> next, const Stopped& stopped = {});
    void reportFailure (const juce::String& path, SampleFileLoader::Refusal why, const Stopped& stopped);
    // Marks `scan` and every scan before it as ended; a loader ending late
    // never makes a newer scan look ended.
    void endScan (unsigned scan) noexcept;

    std::mutex rowsMutex;
    std::shared_ptr<const std::vector<ScanRow>> rows = std::make_shared<const std::vector<ScanRow>>();
    juce::String fileName;
    juce::String scannedName;                // the latest scan's file, under rowsMutex
    std::optional<Failure> failure;          // under rowsMutex
    std::atomic<bool> hasFailure { false };  // lets the roll's ticks skip the lock

    std::atomic<float> progress { 0.0f };
    std::atomic<unsigned> currentScan { 0 };
    std::atomic<unsigned> endedScan { 0 };
    // The scan whose loader waits for its file to be given back; 0: none.
    std::atomic<unsigned> lentWaitScan { 0 };

    // The audio thread reads the plain pointer; the state and a loader
    // still analysing the audio own it, so it is freed only off the audio
    // thread, after the audio thread has let go.
    std::atomic<const Audio*> audio { nullptr };
    std::shared_ptr<const Audio> publishedAudio;
    std::atomic<int> audioReaders { 0 };
    std::mutex publishMutex; // between the loaders and clear(), never the audio thread
};

AudioScanner::AudioScanner() : state (std::make_shared<State>())
{
}

AudioScanner::~AudioScanner()
{
    // A loader still reading is left to end by itself; told to stop first,
    // it can no longer swap its audio in after this one goes.
    loaders.cancel();
    state->publishAudio (nullptr);
}

int AudioScanner::hopForQuality (int q) noexcept
{
    switch (q)
    {
        case 1: return 512;
        case 3: return 128;
        case 4: return 64;
        default: return 256;
    }
}

//==== Message thread ==========================================================
void AudioScanner::startScan (const juce::String& path, double bpm, double beatOffset)
{
    if (! std::isfinite (bpm) || bpm <= 0.0)
        bpm = 120.0;
    if (! std::isfinite (beatOffset))
        beatOffset = 0.0;

    // The running loader is told to stop and sees the new scan number; the
    // new one starts at once beside it, whatever the old one is stuck in.
    const auto scan = state->currentScan.fetch_add (1) + 1;
    state->progress.store (0.01f);
    {
        const std::lock_guard<std::mutex> lock (state->rowsMutex);
        state->scannedName = juce::File (path).getFileName();
    }
    const int hop = hopForQuality (quality);

    loaders.read<bool> (
        [shared = state, path, bpm, beatOffset, scan, hop] (const OutsideReads::Stop& stop) {
            const State::Stopped stopped = [&shared, &stop, scan] { return stop() || shared->currentScan.load() != scan; };
            try
            {
                shared->analyse (path, bpm, beatOffset, scan, hop, stopped);
            }
            catch (...)
            {
            }
            shared->endScan (scan);
            return true;
        },
        [] (bool) {});
}

bool AudioScanner::hasScan()
{
    const std::lock_guard<std::mutex> lock (state->rowsMutex);
    return ! state->rows->empty();
}

void AudioScanner::clear()
{
    {
        const std::lock_guard<std::mutex> lock (state->rowsMutex);
        state->rows = std::make_shared<const std::vector<ScanRow>>();
        state->fileName.clear();
    }
    state->publishAudio (nullptr);
}

std::shared_ptr<const std::vector<ScanRow>> AudioScanner::shareRows()
{
    const std::lock_guard<std::mutex> lock (state->rowsMutex);
    return state->rows;
}

juce::String AudioScanner::getFileName()
{
    const std::lock_guard<std::mutex> lock (state->rowsMutex);
    return state->fileName;
}

bool AudioScanner::isBusy() const noexcept
{
    return state->endedScan.load() != state->currentScan.load();
}

juce::String AudioScanner::getLentFileWaitedFor()
{
    if (! isBusy() || state->lentWaitScan.load() != state->currentScan.load())
        return {};
    const std::lock_guard<std::mutex> lock (state->rowsMutex);
    return state->scannedName;
}

float AudioScanner::getProgress() const noexcept
{
    return state->progress.load();
}

std::optional<AudioScanner::Failure> AudioScanner::takeFailure()
{
    if (! state->hasFailure.load())
        return {};
    const std::lock_guard<std::mutex> lock (state->rowsMutex);
    state->hasFailure.store (false);
    return std::exchange (state->failure, std::nullopt);
}

bool AudioScanner::requestCancel()
{
    if (! isBusy())
        return false;
    loaders.cancel();
    state->endScan (state->currentScan.load());
    return true;
}

//==== Loader thread ===========================================================
void AudioScanner::State::endScan (unsigned scan) noexcept
{
    auto ended = endedScan.load();
    while (ended < scan && ! endedScan.compare_exchange_weak (ended, scan))
    {
    }
}

void AudioScanner::State::setProgress (unsigned scan, float value) noexcept
{
    if (currentScan.load() == scan)
        progress.store (value);
}

namespace
{
std::vector<float> decodeToMono (const juce::String& path, double& sampleRate, const std::function<bool()>& shouldStop,
                                 SampleFileLoader::Refusal& why)
{
    // The sample loader's checks apply: channel counts, lengths the file can
    // hold, MP3 through the system's decoder; the extension must name one of
    // the scan's formats.
    why = SampleFileLoader::Refusal::notAudio;
    if (! juce::File::isAbsolutePath (path) || ! hasScanExtension (juce::File (path)))
        return {};

    std::vector<float> mono;
    if (! SampleFileLoader::decodeToMono (path, mono, sampleRate, shouldStop, &why))
        return {};
    return mono;
}
} // namespace

void AudioScanner::State::reportFailure (const juce::String& path, SampleFileLoader::Refusal why, const Stopped& stopped)
{
    const auto name = juce::File (path).getFileName();
    const auto reason = SampleFileLoader::describe (why);
    const std::lock_guard<std::mutex> lock (rowsMutex);
    if (stopped())
        return;
    failure = Failure { name, reason };
    hasFailure.store (true);
}

namespace
{
// Whether a file server has lent the file out right now: the decode then
// waits for it, and the roll says what it waits for instead of a progress
// that does not move.
bool isLentOut (const juce::String& path)
{
    return OpenedRegularFile (juce::File (path), std::numeric_limits<size_t>::max(), OpenedRegularFile::WhenLent::refuse)
        .wasLent();
}
} // namespace

void AudioScanner::State::analyse (const juce::String& path, double bpm, double beatOffset, unsigned scan, int hop,
                                   const Stopped& stopped)
{
    if (stopped())
        return;

    if (juce::File::isAbsolutePath (path) && hasScanExtension (juce::File (path)) && isLentOut (path))
        lentWaitScan.store (scan);
    auto decoded = std::make_shared<Audio>();
    auto why = SampleFileLoader::Refusal::none;
    decoded->samples = decodeToMono (path, decoded->sampleRate, stopped, why);
    auto waited = scan;
    lentWaitScan.compare_exchange_strong (waited, 0);
    if (decoded->samples.empty())
    {
        if (! stopped())
        {
            reportFailure (path, why, stopped);
            setProgress (scan, 0.0f);
        }
        return;
    }
    decoded->bpm = bpm;
    decoded->beatOffset = beatOffset;
    setProgress (scan, 0.15f);

    // From here the audio can be heard, even when the analysis is cancelled
    // or the scan cleared: this loader keeps its own share while it works.
    publishAudio (decoded, stopped);

    std::vector<ScanRow> newRows;
    if (! analyseRows (*decoded, scan, hop, newRows, stopped))
        return;

    auto published = std::make_shared<const std::vector<ScanRow>> (std::move (newRows));
    const std::lock_guard<std::mutex> lock (rowsMutex);
    if (stopped())
        return;
    rows = std::move (published);
    fileName = juce::File (path).getFileName();
    progress.store (1.0f);
}

bool AudioScanner::State::analyseRows (const Audio& source, unsigned scan, int hop, std::vector<ScanRow>& into,
                                       const Stopped& stopped)
{
    const auto n = (std::int64_t) source.samples.size();
    constexpr int length = ScanSpectrum::frameLength;
    if (n < length)
        return true;

    const auto frames = (n - length) / hop + 1;
    into.resize ((size_t) frames);
    const double beatsPerSample = source.bpm / 60.0 / source.sampleRate;
    std::atomic<std::int64_t> framesDone { 0 };

    // Frames are independent: a few workers take a share each, so a long
    // file is ready in a fraction of the time one core would take.
    auto analyseShare = [&] (std::int64_t first, std::int64_t end) {
        ScanSpectrum spectrum (source.sampleRate);
        const float* samples = source.samples.data();
        for (std::int64_t f = first; f < end; f += 2)
        {
            if (stopped())
                return;
            const bool pair = f + 1 < end;
            auto& rowA = into[(size_t) f];
            auto* rowB = pair ? &into[(size_t) f + 1] : nullptr;
            rowA.beat = (double) (f * hop) * beatsPerSample + source.beatOffset;
            if (rowB != nullptr)
                rowB->beat = (double) ((f + 1) * hop) * beatsPerSample + source.beatOffset;
            spectrum.analysePair (samples + f * hop, pair ? samples + (f + 1) * hop : nullptr, rowA, rowB);

            const auto done = framesDone.fetch_add (pair ? 2 : 1) + (pair ? 2 : 1);
            if ((f - first) % 32 == 30)
                setProgress (scan, 0.15f + 0.8f * (float) done / (float) frames);
        }
    };

    const auto workers = (std::int64_t) std::clamp ((int) std::thread::hardware_concurrency() / 2, 1, maxWorkers);
    const auto share = ((frames + workers - 1) / workers + 1) / 2 * 2;
    std::vector<std::thread> helpers;
    for (std::int64_t w = 1; w < workers && w * share < frames; ++w)
        helpers.emplace_back (analyseShare, w * share, std::min (frames, (w + 1) * share));
    analyseShare (0, std::min (frames, share));
    for (auto& helper : helpers)
        helper.join();
    return ! stopped();
}

void AudioScanner::State::publishAudio (std::shared_ptr<const Audio> next, const Stopped& stopped)
{
    const std::lock_guard<std::mutex> lock (publishMutex);
    if (stopped && stopped())
        return;
    audio.store (next.get());
    auto old = std::exchange (publishedAudio, std::move (next));

    // The audio thread counts itself in before it reads the pointer: once
    // the count is seen at zero after the store, it can only meet the new
    // audio, and the old one may go.
    while (audioReaders.load() != 0)
        std::this_thread::yield();
}

//==== Audio thread ============================================================
void AudioScanner::mixInto (juce::AudioBuffer<float>& buffer, double blockStartBeat, double beatsPerSample) noexcept
{
    if (! audioEnabled.load())
        return;

    auto& shared = *state;
    shared.audioReaders.fetch_add (1);
    if (const auto* playing = shared.audio.load(); playing != nullptr && ! playing->samples.empty())
    {
        const float level = gain.load();
        const double samplesPerBeat = 60.0 / playing->bpm * playing->sampleRate;
        const auto count = (double) playing->samples.size();
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const double beat = blockStartBeat + i * beatsPerSample;
            const double index = std::trunc ((beat - playing->beatOffset) * samplesPerBeat);
            if (! (index >= 0.0 && index < count))
                continue;
            const float value = level * playing->samples[(size_t) index];
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                buffer.getWritePointer (c)[i] += value;
        }
    }
    shared.audioReaders.fetch_sub (1);
}
