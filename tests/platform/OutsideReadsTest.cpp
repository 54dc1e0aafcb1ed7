#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "gui/WaitFor.h"
#include "platform/OutsideReads.h"
#include "platform/RegularFile.h"
#include "support/SanitizerSlowdown.h"
#include "support/StalledShare.h"

// Reads of files on a share that stopped answering: the kernel holds the
// worker in its read, and no one waits for it.

namespace
{
juce::MemoryBlock bytesOf (size_t size)
{
    juce::MemoryBlock bytes (size);
    for (size_t i = 0; i < size; ++i)
        static_cast<char*> (bytes.getData())[i] = (char) (i * 7);
    return bytes;
}

// The whole file, read through one descriptor as the program's readers do.
std::function<size_t (const OutsideReads::Stop&)> readWhole (const juce::File& file)
{
    return [file] (const OutsideReads::Stop&)
    {
        juce::MemoryBlock into;
        return readRegularFile (file, 1 << 24, into) == RegularFileRead::read ? into.getSize() : (size_t) 0;
    };
}

double msSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
}
} // namespace

TEST (OutsideReads, ANewReadAndTheRequestersEndNeverWaitForAReadTheKernelHolds)
{
    StalledShare share;
    if (! share.isMounted())
        GTEST_SKIP() << share.whyNot();
    const auto stalled = share.put ("stalled.bin", bytesOf (200000));
    const auto small = share.put ("small.bin", bytesOf (1000));
    const double boundMs = 100.0 * sanitizerSlowdown;

    auto answers = std::make_shared<std::vector<size_t>>();
    auto reads = std::make_unique<OutsideReads> ("test read");
    reads->read<size_t> (readWhole (stalled), [answers] (size_t got) { answers->push_back (got); });
    ASSERT_TRUE (share.waitUntilHeld (1, 5000)) << "the read never reached the share";

    // A second pick is answered while the first is held.
    const auto picked = std::chrono::steady_clock::now();
    reads->read<size_t> (readWhole (small), [answers] (size_t got) { answers->push_back (got); });
    ASSERT_TRUE (waitFor ([&] { return ! answers->empty(); }, 2000));
    EXPECT_LT (msSince (picked), boundMs);
    EXPECT_EQ (*answers, std::vector<size_t> { 1000 });

    // The requester goes while a third read is held, at once.
    reads->read<size_t> (readWhole (stalled), [answers] (size_t got) { answers->push_back (got); });
    ASSERT_TRUE (share.waitUntilHeld (2, 5000));
    const auto closing = std::chrono::steady_clock::now();
    reads.reset();
    EXPECT_LT (msSince (closing), boundMs);

    // Once the share answers, the workers end and their answers go nowhere.
    share.answerNow();
    runMessageLoopFor (300);
    EXPECT_EQ (*answers, std::vector<size_t> { 1000 });
    EXPECT_FALSE (share.hadToAnswerForIt());
}
