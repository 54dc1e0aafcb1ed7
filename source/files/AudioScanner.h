#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include "files/ScanRow.h"
#include "platform/OutsideReads.h"

// An audio file brought in as a reference: decoded to mono, analysed on a
// loader thread into rows of note levels laid out in beats (the roll paints
// them behind the notes), and, while the sketch plays, mixed under it.
//
// Threads. startScan, requestCancel, clear and the destructor run on the
// message thread; the analysis on a loader of its own (an OutsideReads
// worker). A file on a share that stopped answering can hold a loader in a
// read for as long as the share is silent, past any stop request, so nothing
// waits for a loader: a new scan starts at once beside the old one, which
// publishes nothing, and a cancel, a close or a host removing the plug-in
// leaves it to end by itself. Everything a loader touches lives in a shared
// state that it holds a share of, never the scanner itself. mixInto runs on
// the audio thread without a lock and allocates nothing: the decoded audio is
// published whole through an atomic pointer, and an old one is freed only
// after the audio thread has let go of it. Rows and the file name are the
// message thread's and the loaders', under their own mutex.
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
    // Analysis hop: 1 -> 512 samples, 2 -> 256, 3 -> 128, 4 -> 64; taken
    // when a scan starts.
    int quality = 2;

    // Starts analysing the file at `bpm` (120 when not above 0) with its
    // first sample at `beatOffset`; returns at once. A running scan is
    // cancelled and never publishes its rows, even when it ends later.
    void startScan (const juce::String& path, double bpm, double beatOffset);

    bool hasScan();
    // Drops the rows, the file name and the audio; a running scan goes on.
    void clear();
    // The rows as published, shared rather than copied (a long file has
    // tens of thousands): the roll takes them once per frame. Never null.
    std::shared_ptr<const std::vector<ScanRow>> shareRows();
    juce::String getFileName();

    // True while the latest scan runs and was not cancelled.
    bool isBusy() const noexcept;
    // The name of the file the running scan waits for because a file server
    // has lent it out; empty when it waits for none.
    juce::String getLentFileWaitedFor();

    // Why the last scan could not read its file: the file's name and the
    // reason, handed out once; nothing when no scan has failed since.
    struct Failure
    {
        juce::String fileName, reason;
    };
    std::optional<Failure> takeFailure();
    // Ends the running scan: the scanner is idle at once, and its loader,
    // told to stop, publishes nothing. False when no scan ran.
    bool requestCancel();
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
    OutsideReads loaders { "Audio scan" };
};
