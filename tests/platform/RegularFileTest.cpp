#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

#include <juce_audio_formats/juce_audio_formats.h>

#include "platform/RegularFile.h"
#include "support/HostileFiles.h"
#include "support/LeasedFile.h"
#include "support/ReleaseWatchdog.h"
#include "support/SanitizerSlowdown.h"
#include "support/TestEnvironment.h"
#include "support/ToneFile.h"

namespace
{
class RegularFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = NoctavelleTestEnvironment::getRoot().getChildFile ("regular-file");
        folder.deleteRecursively();
        folder.createDirectory();
    }

    void TearDown() override { folder.deleteRecursively(); }

    juce::File folder;
};
} // namespace

TEST_F (RegularFileTest, ReadsRegularFilesUpToTheCapAndThroughLinks)
{
    const auto file = folder.getChildFile ("ten.txt");
    file.replaceWithText ("0123456789");
    const auto link = folder.getChildFile ("link.txt");
    ASSERT_TRUE (file.createSymbolicLink (link, true));
    const auto empty = folder.getChildFile ("empty.txt");
    empty.create();

    const struct
    {
        juce::File file;
        size_t cap;
        RegularFileRead result;
        size_t bytes;
    } cases[] = {
        { file, 10, RegularFileRead::read, 10 },
        { file, 9, RegularFileRead::tooLarge, 0 },
        { link, 100, RegularFileRead::read, 10 },
        { empty, 0, RegularFileRead::read, 0 },
        { folder.getChildFile ("absent"), 100, RegularFileRead::missing, 0 },
        { file.getChildFile ("under-a-file"), 100, RegularFileRead::missing, 0 },
    };
    for (const auto& c : cases)
    {
        juce::MemoryBlock bytes ("stale", 5);
        EXPECT_EQ (readRegularFile (c.file, c.cap, bytes), c.result) << c.file.getFileName() << " cap " << c.cap;
        EXPECT_EQ (bytes.getSize(), c.bytes) << c.file.getFileName();
        EXPECT_EQ (isRegularFile (c.file), c.result != RegularFileRead::missing) << c.file.getFileName();
    }
    EXPECT_EQ (readRegularTextFile (link, 100), "0123456789");
}

// None of these may block, read without end or take the memory its size
// claims: each is refused at once.
TEST_F (RegularFileTest, RefusesFifosDevicesFoldersAndHugeFilesAtOnce)
{
    for (const auto shape : allHostileFiles)
    {
        const auto file = folder.getChildFile ("hostile");
        ASSERT_TRUE (makeHostileFile (file, shape)) << describe (shape);
        const auto expected = shape == HostileFile::sparseHuge ? RegularFileRead::tooLarge : RegularFileRead::notRegular;

        const auto peakBefore = peakMemoryMegabytes();
        RegularFileRead result = RegularFileRead::read;
        juce::String text = "stale";
        // Any wait at all would be for ever; the limit only keeps a failing
        // run from hanging.
        const bool ended = finishesWithin (
            5000,
            [&] {
                juce::MemoryBlock bytes;
                result = readRegularFile (file, 1 << 20, bytes);
                text = readRegularTextFile (file, 1 << 20);
                const OpenedRegularFile opened (file, 1 << 20);
                EXPECT_EQ (opened.getStatus(), result) << describe (shape);
                EXPECT_EQ (opened.createInputStream(), nullptr) << describe (shape);
            },
            folder);
        EXPECT_TRUE (ended) << describe (shape);
        EXPECT_EQ (result, expected) << describe (shape);
        EXPECT_EQ (isRegularFile (file), shape == HostileFile::sparseHuge) << describe (shape);
        EXPECT_TRUE (text.isEmpty()) << describe (shape);
        EXPECT_LT (peakMemoryMegabytes() - peakBefore, 64) << describe (shape);
        file.deleteRecursively();
    }
}

// Once opened, the file is read through what was opened: a name swapped for
// a pipe (or anything else) afterwards changes nothing, and no read waits.
TEST_F (RegularFileTest, StreamsReadWhatWasOpenedWhateverTheNameBecomes)
{
    const auto file = folder.getChildFile ("sample.wav");
    file.replaceWithText ("0123456789");
    const OpenedRegularFile opened (file);
    const OpenedRegularFile capped (file, 10);
    ASSERT_TRUE (opened.isOpen());
    ASSERT_TRUE (capped.isOpen());
    EXPECT_EQ (opened.getSize(), 10);

    // The name becomes a pipe no one writes to, and the file grows through
    // its old inode: the opened file still reads as it was when opened.
    {
        juce::FileOutputStream appender (file);
        ASSERT_TRUE (appender.openedOk());
        appender.write ("abc", 3);
    }
    const auto pipe = folder.getChildFile ("pipe");
    ASSERT_TRUE (makeHostileFile (pipe, HostileFile::fifo));
    ASSERT_EQ (::rename (pipe.getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8()), 0);
    EXPECT_FALSE (isRegularFile (file));

    juce::String first, second, tail;
    juce::MemoryBlock whole, overCap;
    RegularFileRead wholeRead = RegularFileRead::failed, overCapRead = RegularFileRead::read;
    const bool ended = finishesWithin (
        5000,
        [&] {
            auto a = opened.createInputStream();
            auto b = opened.createInputStream();
            first = a->readString();
            // Each stream keeps its own place.
            b->setPosition (7);
            tail = b->readEntireStreamAsString();
            second = opened.createInputStream()->readEntireStreamAsString();
            wholeRead = opened.readAll (whole);
            overCapRead = capped.readAll (overCap);
        },
        folder);
    ASSERT_TRUE (ended);
    EXPECT_EQ (first, "0123456789");
    EXPECT_EQ (tail, "789");
    EXPECT_EQ (second, "0123456789");
    // Read whole, it is what the opened file holds now, up to the cap.
    EXPECT_EQ (wholeRead, RegularFileRead::read);
    EXPECT_EQ (whole.toString(), "0123456789abc");
    EXPECT_EQ (overCapRead, RegularFileRead::tooLarge);
    EXPECT_EQ (overCap.getSize(), 0u);
}

// A file a file server has lent out: a read a person waits on refuses it at
// once, a loader on its own thread waits until it is given back. Each lease
// is given up while the test still runs, so that a reader that waited for it
// is seen to have ended after it.
TEST_F (RegularFileTest, ALentFileIsRefusedWhereAPersonWaitsAndWaitedForElsewhere)
{
    using Clock = LeasedFile::Clock;
    const auto file = folder.getChildFile ("lent.mpe");
    file.replaceWithText ("0123456789");
    {
        const LeasedFile lent (file, 300);
        if (! lent.isLeased())
            GTEST_SKIP() << "this file system gives no leases";
        juce::MemoryBlock bytes;
        const auto started = Clock::now();
        EXPECT_EQ (readRegularFile (file, 100, bytes), RegularFileRead::failed);
        const auto ended = Clock::now();
        EXPECT_LT (ended - started, std::chrono::milliseconds ((long long) (300 * sanitizerSlowdown)));
        // The refusal left the kernel's break pending: judged once the lease
        // was given up, the reader still did not wait.
        EXPECT_TRUE (lent.openWasTried());
        const auto giveUpBy = Clock::now() + std::chrono::seconds (10 * (int) sanitizerSlowdown);
        while (! lent.readerWaited (Clock::now()) && Clock::now() < giveUpBy)
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        ASSERT_TRUE (lent.readerWaited (Clock::now())) << "the lease was never given up";
        EXPECT_FALSE (lent.readerWaited (ended));
    }
    const LeasedFile lentBriefly (file, 300);
    ASSERT_TRUE (lentBriefly.isLeased());
    const OpenedRegularFile opened (file, 100, OpenedRegularFile::WhenLent::wait);
    EXPECT_TRUE (opened.isOpen());
    EXPECT_TRUE (lentBriefly.readerWaited (Clock::now()));
}

// A reader waiting for a lent file gives up as soon as it is asked to,
// while the file is still lent, and says it was lent.
TEST_F (RegularFileTest, AWaitForALentFileEndsAtItsStopRequest)
{
    using Clock = LeasedFile::Clock;
    const auto file = folder.getChildFile ("lent.wav");
    file.replaceWithText ("0123456789");
    const LeasedFile lent (file, 1000);
    if (! lent.isLeased())
        GTEST_SKIP() << "this file system gives no leases";
    const auto started = Clock::now();
    const auto stopAt = started + std::chrono::milliseconds (100);
    const OpenedRegularFile opened (file, 100, OpenedRegularFile::WhenLent::wait, [stopAt] { return Clock::now() >= stopAt; });
    const auto ended = Clock::now();
    EXPECT_FALSE (opened.isOpen());
    EXPECT_TRUE (opened.wasLent());
    EXPECT_GE (ended - started, std::chrono::milliseconds (100));
    EXPECT_FALSE (lent.readerWaited (ended));
}

// The framework's FLAC decoder asks its stream again for as long as the
// stream says it has not ended: a file cut short after it was opened (a
// sample re-rendered in place), or a reader told to stop, must end its
// stream, and the decode with it, at once.
TEST_F (RegularFileTest, AStreamEndsWhereItsFileWasCutOrWhenItsReaderIsToldToStop)
{
    const auto source = writeNoiseFlac ("regular-file", "noise.flac", 4.0);
    juce::MemoryBlock whole;
    ASSERT_TRUE (source.loadFileAsData (whole));
    const auto size = (juce::int64) whole.getSize();
    const struct
    {
        const char* name;
        juce::int64 cutTo; // negative: not cut
        bool stop;
        bool hasHeader;
    } cases[] = {
        { "cut after its header", size / 4, false, true },
        { "cut to nothing", 0, false, false },
        { "told to stop", -1, true, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = folder.getChildFile ("read.flac");
        ASSERT_TRUE (file.replaceWithData (whole.getData(), whole.getSize()));
        std::atomic<bool> stop { false };
        const OpenedRegularFile opened (file, whole.getSize(), OpenedRegularFile::WhenLent::refuse,
                                        [&stop] { return stop.load(); });
        ASSERT_TRUE (opened.isOpen());
        if (c.cutTo >= 0)
        {
            ASSERT_EQ (::truncate (file.getFullPathName().toRawUTF8(), c.cutTo), 0);
        }

        // The cut bytes come back after a while, so that a decode that never
        // ends fails the case instead of hanging the run.
        std::atomic<bool> rescued { false };
        const ReleaseWatchdog rescue (3000, [&] (const std::atomic<bool>&) {
            const int fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CLOEXEC);
            rescued = fd >= 0 && ::pwrite (fd, whole.getData(), whole.getSize(), 0) == (ssize_t) whole.getSize();
            if (fd >= 0)
                ::close (fd);
        });
        juce::FlacAudioFormat flac;
        std::unique_ptr<juce::AudioFormatReader> reader (flac.createReaderFor (opened.createInputStream().release(), true));
        ASSERT_EQ (reader != nullptr, c.hasHeader);
        if (reader != nullptr)
        {
            stop = c.stop;
            const auto length = (int) reader->lengthInSamples;
            ASSERT_EQ (length, 4 * 44100);
            juce::AudioBuffer<float> audio (2, length);
            reader->read (&audio, 0, length, 0, true, true);
            EXPECT_EQ (audio.getMagnitude (length - 44100, 44100), 0.0f) << "read past where it ended";
        }
        EXPECT_FALSE (rescued.load());
    }
}
