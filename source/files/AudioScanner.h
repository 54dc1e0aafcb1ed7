#pragma once

#include <atomic>
#include <chrono>
#include <memory>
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
// the analysis on the scanner's own loader thread: a new scan asks the
// running one to stop and its loader joins the old one before it starts.
// Everything a loader touches lives in a shared state that the loader holds
// a share of, never the scanner itself, so the destructor may leave a loader
// that is stuck in a read (a stalled network folder) to end on its own (see
// OnClose). mixInto runs on the audio thread without a lock and allocates
// nothing: the decoded audio is published whole through an atomic pointer,
// and an old one is freed only after the audio thread has let go of it. Rows
// and the file name are the message thread's and the loader's, under their
// own mutex.
class AudioScanner
{
public:
    // Files the scan opens, by extension; no file is recognised by its
    // content.
    static constexpr const char* filePatterns = "*.wav;*.mp3;*.ogg;*.flac;*.aiff;*.aif";

    // What the destructor does with a loader that has not stopped within
    // closeWait of being asked to. A loader waiting for a lent file, or
    // reading one, stops within one read of being asked; it blocks only in a
    // read of a stalled device or mount, which may never return: waiting for
    // it would hang the close of the program. A plug-in still waits, because
    // its host may unload the module right after the last instance is gone,
    // and a thread left running in unloaded code would bring the host down.
    enum class OnClose
    {
        waitForLoader,
        letLoaderGo
    };
    // How long closing waits for a cancelled loader before it lets it go:
    // a cancelled analysis stops within one frame, a decode within one read
    // and a wait for a lent file within one look at it, a few milliseconds
    // on any disk that answers.
    static constexpr std::chrono::milliseconds closeWait { 2000 };

    explicit AudioScanner (OnClose onClose = OnClose::waitForLoader);
    ~AudioScanner();

    AudioScanner (const AudioScanner&) = delete;
    AudioScanner& operator= (const AudioScanner&) = delete;

    // Display and playback settings, set by the roll's SCAN panel.
    std::atomic<float> opacity { 0.5f };
    std::atomic<float> thresholdDb { -45.0f };
    std::atomic<float> brightness { 1.5f };
    std::atomic<bool> audioEnabled { false };
    std::atomic<float> gain { 0.5f };
    // Analysis hop: 1 -> 512 samples, 2 -> 256, 3 -> 128, 4 -> 64; taken
    // when a scan starts.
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

    bool isBusy() const noexcept;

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
    float getProgress() const noexcept;

    // Audio thread: adds gain x the file's sample under each output sample,
    // placed by the scan's tempo and offset, to every channel. Does nothing
    // unless audio is enabled and a file is loaded.
    void mixInto (juce::AudioBuffer<float>& buffer, double blockStartBeat, double beatsPerSample) noexcept;

    // The most threads one analysis uses, the loader included.
    static constexpr int maxWorkers = 4;

    // The hop in samples for a quality value.
    static int hopForQuality (int quality) noexcept;

private:
    // The audio, the rows and the scan's progress, shared by the scanner and
    // its loaders (defined with the loader's work).
    struct State;

    std::shared_ptr<State> state;
    const OnClose onClose;
    std::thread loaderThread;
};
