#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "files/AudioScanner.h"
#include "files/AudioTestFiles.h"
#include "files/ScanSpectrum.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "support/CutShortFile.h"
#include "support/LeasedFile.h"
#include "support/SanitizerSlowdown.h"
#include "support/StalledShare.h"
#include "support/ThreadsNamed.h"
#include "support/ToneFile.h"

namespace
{
constexpr double twoPi = 6.283185307179586;

bool waitUntilIdle (const AudioScanner& scanner, int timeoutMs = 20000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds ((long long) (timeoutMs * sanitizerSlowdown));
    while (scanner.isBusy())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
    return true;
}

bool waitUntil (const std::function<bool()>& condition, int timeoutMs = 5000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds ((long long) (timeoutMs * sanitizerSlowdown));
    while (! condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    return true;
}

// One frame's level of a note, the slow way: a Goertzel filter on the bin,
// as the level is defined.
float goertzelLevel (const std::vector<float>& mono, int start, int bin)
{
    const double c = 2.0 * std::cos (twoPi * bin / 2048.0);
    double s1 = 0.0, s2 = 0.0;
    for (int i = 0; i < 2048; ++i)
    {
        const double w = 0.5 * (1.0 - std::cos (twoPi * i / 2047.0));
        const double s = mono[(size_t) (start + i)] * w + c * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return ScanSpectrum::levelOf (std::sqrt (std::max (0.0, s1 * s1 + s2 * s2 - c * s1 * s2)));
}
} // namespace

TEST (AudioScanner, BinsFollowTheSampleRate)
{
    const ScanSpectrum at44 (44100.0);
    EXPECT_EQ (at44.binOf (21), 1);
    EXPECT_EQ (at44.binOf (107), 183);
    EXPECT_EQ (ScanSpectrum (8000.0).binOf (107), 1011);
    EXPECT_EQ (ScanSpectrum (4000.0).binOf (107), -1);
    EXPECT_EQ (at44.binOf (20), -1);
    EXPECT_EQ (at44.binOf (108), -1);
}

TEST (AudioScanner, AToneOnANotesBinReadsAboutMinusTwelveDecibels)
{
    // Note 69's bin at 44.1 kHz is 20: a full-scale sine right on it.
    const double rate = 44100.0;
    const double frequency = 20 * rate / 2048.0;
    const auto file = audiotest::writeSine ("tone.wav", rate, frequency, 1.0);
    std::vector<float> mono ((size_t) rate);
    for (size_t i = 0; i < mono.size(); ++i)
        mono[i] = (float) std::sin (twoPi * frequency * (double) i / rate);

    AudioScanner scanner;
    scanner.startScan (file.getFullPathName(), 90.0, 2.0);
    ASSERT_TRUE (waitUntilIdle (scanner));

    const auto rows = (*scanner.shareRows());
    ASSERT_EQ (rows.size(), (size_t) ((44100 - 2048) / 256 + 1));
    EXPECT_EQ (scanner.getProgress(), 1.0f);
    EXPECT_EQ (scanner.getFileName(), "tone.wav");

    const auto& row = rows[40];
    EXPECT_NEAR (row.beat, 40 * 256 / rate * 1.5 + 2.0, 1.0e-12);
    EXPECT_NEAR (row.level[69], 0.80f, 0.01f);
    EXPECT_LT (row.level[40], 0.3f);
    EXPECT_EQ (row.level[20], 0.0f);
    EXPECT_EQ (row.level[108], 0.0f);

    const ScanSpectrum spectrum (rate);
    for (const int f : { 0, 1, 40, 161, 162 })
        for (int note = ScanSpectrum::lowestNote; note <= ScanSpectrum::highestNote; ++note)
            ASSERT_NEAR (rows[(size_t) f].level[(size_t) note], goertzelLevel (mono, f * 256, spectrum.binOf (note)), 2.0e-4)
                << "frame " << f << " note " << note;
}

TEST (AudioScanner, RowsArePlacedByTheScansTempoAndStereoIsMixedToMono)
{
    // Left and right cancel: the mono mix is silent, every level 0.
    const auto file = audiotest::writeWav ("stereo-32k.wav", 32000.0, 2, 64000,
                                           [] (int c, int i) { return (c == 0 ? 0.5f : -0.5f) * (float) std::sin (i * 0.1); });
    AudioScanner scanner;
    scanner.startScan (file.getFullPathName(), 120.0, 0.0);
    ASSERT_TRUE (waitUntilIdle (scanner));

    const auto rows = (*scanner.shareRows());
    ASSERT_GT (rows.size(), 125u);
    EXPECT_DOUBLE_EQ (rows[125].beat, 2.0);
    for (const auto& row : rows)
        for (const float level : row.level)
            ASSERT_EQ (level, 0.0f);
}

TEST (AudioScanner, AShortFileHasNoRowsButIsHeard)
{
    // Rates and steps that binary fractions hold exactly: 60 bpm at 1024 Hz,
    // a beat is 1024 samples, and the file starts on beat 1.
    const auto file = audiotest::writeWav ("short.wav", 1024.0, 1, 1024, [] (int, int i) { return (float) (i + 1) / 1024.0f; });
    AudioScanner scanner;
    scanner.startScan (file.getFullPathName(), 60.0, 1.0);
    ASSERT_TRUE (waitUntilIdle (scanner));
    EXPECT_FALSE (scanner.hasScan());

    scanner.audioEnabled = true;
    scanner.gain = 0.5f;
    const double step = 1.0 / 1024.0;
    juce::AudioBuffer<float> block (2, 4);
    block.clear();
    scanner.mixInto (block, 1.5, step);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ (block.getSample (c, i), 0.5f * (512 + i + 1) / 1024.0f);

    // More than a sample before the offset nothing is heard; within the
    // last sample period before it the index truncates to the first sample.
    block.clear();
    scanner.mixInto (block, 1.0 - 2.5 * step, step);
    EXPECT_EQ (block.getSample (0, 0), 0.0f);
    EXPECT_EQ (block.getSample (0, 1), 0.0f);
    EXPECT_EQ (block.getSample (0, 2), 0.5f / 1024.0f);
    EXPECT_EQ (block.getSample (0, 3), 0.5f / 1024.0f);
    block.clear();
    scanner.mixInto (block, 2.0, step);
    EXPECT_EQ (block.getMagnitude (0, 4), 0.0f) << "past the end";

    scanner.clear();
    block.clear();
    scanner.mixInto (block, 1.5, 0.001);
    EXPECT_EQ (block.getMagnitude (0, 4), 0.0f);
}

TEST (AudioScanner, UnreadableFilesChangeNothing)
{
    AudioScanner scanner;
    const auto good = audiotest::writeSine ("good.wav", 44100.0, 440.0, 0.2);
    scanner.startScan (good.getFullPathName(), 120.0, 0.0);
    ASSERT_TRUE (waitUntilIdle (scanner));
    const auto rowsBefore = (*scanner.shareRows()).size();
    ASSERT_GT (rowsBefore, 0u);

    // A WAV under a name that claims no audio format is not looked into.
    const auto disguised = audiotest::folder().getChildFile ("notes.txt");
    ASSERT_TRUE (good.copyFileTo (disguised));
    const auto garbage = audiotest::folder().getChildFile ("garbage.wav");
    ASSERT_TRUE (garbage.replaceWithText ("RIFF but not really"));

    for (const auto& bad : { disguised, garbage, audiotest::folder().getChildFile ("missing.wav") })
    {
        scanner.startScan (bad.getFullPathName(), 120.0, 0.0);
        ASSERT_TRUE (waitUntilIdle (scanner));
        EXPECT_EQ (scanner.getProgress(), 0.0f) << bad.getFileName();
        EXPECT_EQ ((*scanner.shareRows()).size(), rowsBefore);
        EXPECT_EQ (scanner.getFileName(), "good.wav");
    }
}

TEST (AudioScanner, ANewScanCancelsTheRunningOneWhoseRowsNeverShow)
{
    const auto longFile = audiotest::writeSine ("long.wav", 44100.0, 220.0, 30.0);
    const auto shortFile = audiotest::writeSine ("second.wav", 44100.0, 880.0, 0.5);

    AudioScanner scanner;
    scanner.startScan (longFile.getFullPathName(), 120.0, 0.0);
    const auto started = std::chrono::steady_clock::now();
    scanner.startScan (shortFile.getFullPathName(), 120.0, 0.0);
    EXPECT_LT (std::chrono::steady_clock::now() - started, (std::chrono::duration<double, std::milli> (50.0 * sanitizerSlowdown)))
        << "starting a scan never waits for the old one";
    ASSERT_TRUE (waitUntilIdle (scanner));
    EXPECT_EQ (scanner.getFileName(), "second.wav");
    EXPECT_EQ ((*scanner.shareRows()).size(), (size_t) ((22050 - 2048) / 256 + 1));

    // Destroyed mid-scan: the loader is told to stop and ends by itself.
    auto doomed = std::make_unique<AudioScanner>();
    doomed->startScan (longFile.getFullPathName(), 120.0, 0.0);
    doomed.reset();

    // A cancelled scan publishes no rows, even when its loader reads on; the
    // scanner goes idle at once. The loader is seen to start (the share
    // holds its read past the file's first bytes) and then to end, once the
    // share lets it read the whole file.
    StalledShare share ((int) (8000 * sanitizerSlowdown));
    if (! share.isMounted())
        GTEST_SKIP() << share.whyNot();
    juce::MemoryBlock bytes;
    ASSERT_TRUE (longFile.loadFileAsData (bytes));
    const auto held = share.put ("long.wav", bytes);
    scanner.clear();
    scanner.startScan (held.getFullPathName(), 120.0, 0.0);
    ASSERT_TRUE (share.waitUntilHeld (1, 5000)) << "the loader never began";
    EXPECT_TRUE (scanner.requestCancel());
    EXPECT_FALSE (scanner.isBusy()) << "a cancel waits for nothing";
    EXPECT_FALSE (scanner.requestCancel()) << "nothing runs";
    share.answerNow();
    ASSERT_TRUE (waitUntil ([] { return threadsNamed ("Audio scan") == 0; }, 20000)) << "the cancelled loader never ended";
    EXPECT_FALSE (scanner.hasScan());
    EXPECT_FALSE (share.hadToAnswerForIt());
}

TEST (AudioScanner, TheProcessorMixesTheScanUnderThePlayingSketch)
{
    // A constant file: every sample heard is gain x 0.25 on both channels.
    const auto file = audiotest::writeWav ("constant.wav", 48000.0, 1, 48000, [] (int, int) { return 0.25f; });
    NoctavelleAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    processor.output.builtInActive = false;
    processor.audioScanner.startScan (file.getFullPathName(), 120.0, 0.0);
    ASSERT_TRUE (waitUntilIdle (processor.audioScanner));
    processor.audioScanner.audioEnabled = true;
    processor.audioScanner.gain = 0.8f;

    juce::AudioBuffer<float> block (2, 256);
    juce::MidiBuffer midi;
    block.clear();
    processor.processBlock (block, midi);
    EXPECT_EQ (block.getMagnitude (0, 256), 0.0f) << "stopped: nothing is mixed";

    processor.transport.playPosition = 0.0;
    processor.transport.playing = true;
    for (int b = 0; b < 3; ++b)
    {
        block.clear();
        processor.processBlock (block, midi);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 256; ++i)
                ASSERT_FLOAT_EQ (block.getSample (c, i), 0.2f) << "block " << b << " sample " << i;
    }

    processor.audioScanner.audioEnabled = false;
    block.clear();
    processor.processBlock (block, midi);
    EXPECT_EQ (block.getMagnitude (0, 256), 0.0f);
}

TEST (AudioScanner, MixingWhileScansReplaceTheAudio)
{
    // The audio thread mixes while the message thread starts and clears
    // scans: nothing it reads is freed under it (checked under the sanitizers).
    const auto a = audiotest::writeSine ("swap-a.wav", 44100.0, 330.0, 0.1);
    const auto b = audiotest::writeSine ("swap-b.wav", 44100.0, 550.0, 0.1);
    AudioScanner scanner;
    scanner.audioEnabled = true;
    std::atomic<bool> stop { false };
    std::thread audioThread ([&] {
        juce::AudioBuffer<float> block (2, 64);
        double beat = 0.0;
        while (! stop.load())
        {
            block.clear();
            scanner.mixInto (block, beat, 120.0 / 60.0 / 44100.0);
            beat = beat > 0.15 ? 0.0 : beat + 64 * 120.0 / 60.0 / 44100.0;
        }
    });
    for (int i = 0; i < 20; ++i)
    {
        scanner.startScan ((i % 2 == 0 ? a : b).getFullPathName(), 120.0, 0.0);
        if (i % 5 == 4)
            scanner.clear();
        std::this_thread::sleep_for (std::chrono::milliseconds (3));
    }
    ASSERT_TRUE (waitUntilIdle (scanner));
    stop = true;
    audioThread.join();
}

// Closing the program, or a host removing the plug-in, during a scan of a
// lent file or of one cut short while it is read returns at once, and the
// loader gives up its wait for the lease, or its read, as soon as it is
// asked to stop.
TEST (AudioScanner, TheProcessorIsDestroyedAtOnceDuringAScanOfALentOrCutFile)
{
    using namespace std::chrono;
    const auto wrappers = { juce::AudioProcessor::wrapperType_Standalone, juce::AudioProcessor::wrapperType_VST3 };
    for (const auto madeAs : wrappers)
        for (const bool lentOut : { true, false })
        {
            const auto wrapper = juce::String (juce::AudioProcessor::getWrapperTypeDescription (madeAs));
            SCOPED_TRACE (wrapper + (lentOut ? " lent" : " cut short"));
            std::optional<LeasedFile> lent;
            std::optional<CutShortFile> cut;
            juce::File file;
            if (lentOut)
            {
                lent.emplace (audiotest::writeSine ("lent-" + wrapper + ".wav", 44100.0, 440.0, 0.2), 3000);
                ASSERT_TRUE (lent->isLeased());
                file = lent->getFile();
            }
            else
            {
                file = writeNoiseFlac ("audio-files", "cut-" + wrapper + ".flac", 60.0);
                cut.emplace (file, file.getSize() / 2);
                ASSERT_TRUE (cut->isWatched());
            }

            juce::AudioProcessor::setTypeOfNextNewPlugin (madeAs);
            auto processor = std::make_unique<NoctavelleAudioProcessor>();
            juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
            processor->audioScanner.startScan (file.getFullPathName(), 120.0, 0.0);
            const auto until = steady_clock::now() + milliseconds ((long long) (5000 * sanitizerSlowdown));
            const auto reached = [&] { return lentOut ? lent->openWasTried() : cut->wasCut(); };
            while (! reached() && steady_clock::now() < until)
                std::this_thread::sleep_for (milliseconds (1));
            ASSERT_TRUE (reached()) << "the loader never opened the file";

            const auto closing = steady_clock::now();
            processor.reset();
            const auto closed = steady_clock::now();
            EXPECT_LT (duration_cast<milliseconds> (closed - closing).count(), 500.0 * sanitizerSlowdown);
            EXPECT_FALSE (lentOut ? lent->readerWaited (closed) : cut->hadToRestore());
        }
}

// A file on a share that stopped answering holds the loader in a read no
// stop request reaches. Closing the program, or a host removing the plug-in,
// returns at once all the same; the loader, left to end by itself, finds
// what it works on still there when the share answers.
TEST (AudioScanner, TheProcessorIsDestroyedAtOnceWhileItsLoaderIsHeldByAStalledShare)
{
    using namespace std::chrono;
    StalledShare share;
    if (! share.isMounted())
        GTEST_SKIP() << share.whyNot();
    const auto wav = audiotest::writeSine ("on-a-silent-share.wav", 44100.0, 440.0, 2.0);
    int held = 0;
    for (const auto madeAs : { juce::AudioProcessor::wrapperType_Standalone, juce::AudioProcessor::wrapperType_VST3 })
    {
        const auto wrapper = juce::String (juce::AudioProcessor::getWrapperTypeDescription (madeAs));
        SCOPED_TRACE (wrapper);
        const auto file = share.put ("stalled-" + wrapper + ".wav", wav);
        juce::AudioProcessor::setTypeOfNextNewPlugin (madeAs);
        auto processor = std::make_unique<NoctavelleAudioProcessor>();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        processor->audioScanner.startScan (file.getFullPathName(), 120.0, 0.0);
        ASSERT_TRUE (share.waitUntilHeld (++held, 5000)) << "the loader never reached the share";

        const auto closing = steady_clock::now();
        processor.reset();
        EXPECT_LT (duration_cast<milliseconds> (steady_clock::now() - closing).count(), 500.0 * sanitizerSlowdown);
    }
    share.answerNow();
    EXPECT_TRUE (waitUntil ([] { return threadsNamed ("Audio scan") == 0; })) << "a loader never ended once the share answered";
    EXPECT_FALSE (share.hadToAnswerForIt());
}

// A later scan never waits behind one that waits for a lent file.
TEST (AudioScanner, ANewScanDoesNotWaitBehindALentFile)
{
    const LeasedFile lent (audiotest::writeSine ("lent.wav", 44100.0, 440.0, 0.2), 3000);
    ASSERT_TRUE (lent.isLeased());
    const auto other = audiotest::writeSine ("after-lent.wav", 44100.0, 440.0, 0.2);
    AudioScanner scanner;
    scanner.startScan (lent.getFile().getFullPathName(), 120.0, 0.0);
    ASSERT_TRUE (waitUntil ([&] { return lent.openWasTried(); }));
    scanner.startScan (other.getFullPathName(), 120.0, 0.0);
    ASSERT_TRUE (waitUntilIdle (scanner));
    EXPECT_FALSE (lent.readerWaited (LeasedFile::Clock::now()));
    EXPECT_EQ (scanner.getFileName(), "after-lent.wav");
}
