#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include "files/ScanRow.h"

// An audio file brought in as a reference: decoded to mono, analysed on a
// loader thread into rows of note levels laid out in beats (the roll paints
// them behind the notes), and, while the sketch plays, mixed under it.
//
// Threads. startScan, clear and the destructor run on the message thread;
// the analysis on the scanner's own loader thread, which is never detached:
// a new scan asks the running one to stop and its loader joins the old one
// before it starts, and the destructor joins the last. mixInto runs on the
// audio thread without a lock and allocates nothing: the decoded audio is
// published whole through an atomic pointer, and an old one is freed only
// after the audio thread has let go of it. Rows and the file name are the
// message thread's and the loader's, under their own mutex.
class AudioScanner
{
public:
    // Files the scan opens, by extension; no file is recognised by its
    // content.
    static constexpr const char* filePatterns = "*.wav;*.mp3;*.ogg;*.flac;*.aiff;*.aif";

    AudioScanner();
    ~AudioScanner();

    AudioScanner (const AudioScanner&) = delete;
    AudioScanner& operator= (const AudioScanner&) = delete;

    // Display and playback settings, set by the roll's SCAN panel.
    std::atomic<float> opacity { 0.5f };
    std::atomic<float> thresholdDb { -45.0f };
    std::atomic<float> brightness { 1.5f };
    std::atomic<bool> audioEnabled { false };
    std::atomic<float> gain { 0.5f };
    // Analysis hop: 1 -> 512 samples, 2 -> 256, 3 -> 128, 4 -> 64.
    int quality = 2;

    // Starts analysing the file at `bpm` (120 when not above 0) with its
    // first sample at `beatOffset`; returns at once. A running scan is
    // cancelled and never publishes its rows.
    void startScan (const juce::String& path, double bpm, double beatOffset);

    bool hasScan();
    // Drops the rows, the file name and the audio; a running scan goes on.
    void clear();
    // The rows as published, shared rather than copied (a long file has
    // tens of thousands): the roll takes them once per frame. Never null.
    std::shared_ptr<const std::vector<ScanRow>> shareRows();
    juce::String getFileName();

    bool isBusy() const noexcept { return runningLoaders.load() > 0; }

    // Why the last scan could not read its file: the file's name and the
    // reason, handed out once; nothing when no scan has failed since.
    struct Failure
    {
        juce::String fileName, reason;
    };
    std::optional<Failure> takeFailure();
    // When busy, asks the loader to stop and returns whether it was asked
    // before; false when idle.
    bool requestCancel() noexcept;
    float getProgress() const noexcept { return progress.load(); }

    // Audio thread: adds gain x the file's sample under each output sample,
    // placed by the scan's tempo and offset, to every channel. Does nothing
    // unless audio is enabled and a file is loaded.
    void mixInto (juce::AudioBuffer<float>& buffer, double blockStartBeat, double beatsPerSample) noexcept;

    // The most threads one analysis uses, the loader included.
    static constexpr int maxWorkers = 4;

    // The hop in samples for a quality value.
    static int hopForQuality (int quality) noexcept;

private:
    struct Audio
    {
        std::vector<float> samples;
        double sampleRate = 44100.0;
        double bpm = 120.0;
        double beatOffset = 0.0;
    };

    // Decodes and analyses on the loader thread; publishes only when not
    // cancelled.
    void analyse (const juce::String& path, double bpm, double beatOffset, unsigned scan);
    // A scan stops when asked to, or when a newer scan has started.
    bool cancelled (unsigned scan) const noexcept { return cancelRequested.load() || currentScan.load() != scan; }
    void setProgress (unsigned scan, float value) noexcept;
    static std::vector<float> decodeToMono (const juce::String& path, double& sampleRate,
                                            const std::function<bool()>& shouldStop);
    bool analyseRows (const Audio& source, unsigned scan, std::vector<ScanRow>& into);
    // Swaps the audio the audio thread plays and frees the old one once the
    // audio thread is done with it.
    void publishAudio (std::shared_ptr<const Audio> next);

    void reportFailure (const juce::String& path);

    std::mutex rowsMutex;
    std::shared_ptr<const std::vector<ScanRow>> rows = std::make_shared<const std::vector<ScanRow>>();
    juce::String fileName;
    std::optional<Failure> failure;          // under rowsMutex
    std::atomic<bool> hasFailure { false };  // lets the roll's ticks skip the lock

    std::atomic<float> progress { 0.0f };
    std::atomic<int> runningLoaders { 0 };
    std::atomic<bool> cancelRequested { false };
    std::atomic<unsigned> currentScan { 0 };
    std::thread loaderThread;

    // The audio thread reads the plain pointer; the scanner and a loader
    // still analysing the audio own it, so it is freed only off the audio
    // thread, after the audio thread has let go.
    std::atomic<const Audio*> audio { nullptr };
    std::shared_ptr<const Audio> publishedAudio;
    std::atomic<int> audioReaders { 0 };
    std::mutex publishMutex; // between the loader and clear(), never the audio thread
};
