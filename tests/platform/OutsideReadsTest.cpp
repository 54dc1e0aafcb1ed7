#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "gui/WaitFor.h"
#include "platform/OutsideReads.h"
#include "platform/RegularFile.h"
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
} // namespace

TEST (OutsideReads, ANewReadAndTheRequestersEndNeverWaitForAReadTheKernelHolds)
{
    StalledShare share;
    if (! share.isMounted())
        GTEST_SKIP() << share.whyNot();
    const auto stalled = share.put ("stalled.bin", bytesOf (200000));
    const auto small = share.put ("small.bin", bytesOf (1000));

    // Each read's answer, and how many reads are over: answered or dropped,
    // their worker gone and nothing of theirs left to post.
    auto answers = std::make_shared<std::vector<size_t>>();
    auto over = std::make_shared<std::atomic<int>>(0);
    const auto answer = [answers, over]
    {
        const std::shared_ptr<void> whenOver (nullptr, [over] (void*) { ++*over; });
        return [answers, whenOver] (size_t got) { answers->push_back (got); };
    };
    auto reads = std::make_unique<OutsideReads> ("test read");
    reads->read<size_t> (readWhole (stalled), answer());
    ASSERT_TRUE (share.waitUntilHeld (1, 5000)) << "the read never reached the share";

    // A second pick is answered while the share still holds the first: a
    // pick that waited for it would be answered only once the share's
    // watchdog gave in.
    reads->read<size_t> (readWhole (small), answer());
    ASSERT_TRUE (waitFor ([&] { return ! answers->empty() || share.hasAnswered(); }, 60000));
    EXPECT_FALSE (share.hasAnswered()) << "the pick waited for the held read";
    EXPECT_EQ (*answers, std::vector<size_t> { 1000 });

    // The requester goes while a third read is held, before the share answers.
    reads->read<size_t> (readWhole (stalled), answer());
    ASSERT_TRUE (share.waitUntilHeld (2, 5000));
    reads.reset();
    EXPECT_FALSE (share.hasAnswered()) << "the requester's end waited for the held read";

    // Once the share answers, the workers end and their answers go nowhere.
    share.answerNow();
    ASSERT_TRUE (waitFor ([&] { return over->load() == 3; }, 8000)) << "a worker never ended";
    EXPECT_EQ (*answers, std::vector<size_t> { 1000 });
    EXPECT_FALSE (share.hadToAnswerForIt());
}
