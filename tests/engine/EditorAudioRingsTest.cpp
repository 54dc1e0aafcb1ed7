/*
 * Tests the two rings that connect the editor and the audio thread. PreviewMidiFifo carries
 * preview MIDI messages from one producer to the audio side. RecordedNoteFifo carries notes from
 * two producers, the audio thread and the message thread, to the editor. The tests pin down how
 * many items each ring takes before push returns false, that items come out oldest first, and that
 * discardAll empties the preview ring. They also check that reading previews and pushing recorded
 * notes from the audio thread never allocate, and that concurrent producers and a consumer neither
 * lose nor reorder anything.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/PreviewMidiFifo.h"
#include "engine/RecordedNoteFifo.h"
#include "support/AllocationCounter.h"

namespace
{
std::vector<juce::MidiMessage> readAll (PreviewMidiFifo& fifo)
{
    std::vector<juce::MidiMessage> out;
    fifo.readAll ([&out] (const juce::MidiMessage& m) { out.push_back (m); });
    return out;
}

NoteData noteAt (int noteNumber, double startBeat)
{
    NoteData n;
    n.noteNumber = noteNumber;
    n.startBeat = startBeat;
    return n;
}
} // namespace

TEST (PreviewRing, Holds511MessagesAndDropsTheNext)
{
    PreviewMidiFifo fifo;

    // Note numbers wrap with i % 128, so the last accepted message, number 510, carries 510 % 128
    // = 126.
    for (int i = 0; i < 511; ++i)
        EXPECT_TRUE (fifo.push (juce::MidiMessage::noteOn (16, i % 128, (juce::uint8) 100))) << i;

    // The 512th push is refused, and that message is dropped, not queued.
    EXPECT_FALSE (fifo.push (juce::MidiMessage::allNotesOff (16)));

    const auto taken = readAll (fifo);
    ASSERT_EQ (taken.size(), 511u);
    EXPECT_EQ (taken.front().getNoteNumber(), 0);
    EXPECT_EQ (taken.back().getNoteNumber(), 510 % 128);

    // Reading made room again.
    EXPECT_TRUE (fifo.push (juce::MidiMessage::allNotesOff (16)));
    EXPECT_EQ (readAll (fifo).size(), 1u);
}

// Releasing a full chord of previews, then the all-notes-off safety net on
// every member channel, must arrive whole and in order.
TEST (PreviewRing, AReleaseBurstArrivesWholeWithItsSafetyNet)
{
    PreviewMidiFifo fifo;
    std::vector<juce::MidiMessage> burst;

    // 48 note-offs plus two messages for each of channels 2–15 make 76 messages, well below the
    // 511 the ring holds.
    for (int note = 40; note < 88; ++note)
        burst.push_back (juce::MidiMessage::noteOff (16, note, (juce::uint8) 0));

    for (int channel = 2; channel <= 15; ++channel)
    {
        burst.push_back (juce::MidiMessage::allNotesOff (channel));
        burst.push_back (juce::MidiMessage::pitchWheel (channel, 8192));
    }

    for (const auto& m : burst)
        ASSERT_TRUE (fifo.push (m));

    const auto taken = readAll (fifo);
    ASSERT_EQ (taken.size(), burst.size());

    for (size_t i = 0; i < burst.size(); ++i)
        EXPECT_EQ (taken[i].getDescription(), burst[i].getDescription()) << i;

    // The last pair is channel 15's all-notes-off followed by its pitch wheel reset to the centre
    // value 8192.
    EXPECT_TRUE (taken[taken.size() - 2].isAllNotesOff());
}

TEST (PreviewRing, DiscardDropsWhatWaitsAndKeepsWorking)
{
    PreviewMidiFifo fifo;
    fifo.push (juce::MidiMessage::noteOn (16, 60, (juce::uint8) 90));
    fifo.push (juce::MidiMessage::noteOn (16, 64, (juce::uint8) 90));

    fifo.discardAll();
    EXPECT_TRUE (readAll (fifo).empty());

    // After discardAll the ring accepts and delivers messages again.
    fifo.push (juce::MidiMessage::noteOff (16, 60));
    const auto taken = readAll (fifo);
    ASSERT_EQ (taken.size(), 1u);
    EXPECT_TRUE (taken[0].isNoteOff());
}

TEST (PreviewRing, TheAudioSideReadsWithoutAllocating)
{
    PreviewMidiFifo fifo;

    // Only the first 511 of the 600 pushes fit, and the rest are dropped.
    for (int i = 0; i < 600; ++i)
        fifo.push (juce::MidiMessage::controllerEvent (16, 74, i % 128));

    int seen = 0;
    {
        // The callback does nothing, so any allocation counted here would come from the ring
        // itself.
        ScopedAllocationCount allocations;
        seen = fifo.readAll ([] (const juce::MidiMessage&) {});
        fifo.discardAll();
        EXPECT_EQ (allocations.count(), 0);
    }
    // seen matching capacity shows that capacity equals the 511 messages the ring holds.
    EXPECT_EQ (seen, PreviewMidiFifo::capacity);
}

TEST (RecordedNoteRing, EachProducerHolds255NotesAndDropsTheRest)
{
    RecordedNoteFifo fifo;
    int acceptedFromAudio = 0;
    int acceptedFromMessage = 0;

    // Each producer tries 256 pushes. Each one is refused only on its last try, so one producer
    // filling its room takes none from the other.
    for (int i = 0; i < 256; ++i)
    {
        acceptedFromAudio += fifo.pushFromAudioThread (noteAt (60, i)) ? 1 : 0;
        acceptedFromMessage += fifo.pushFromMessageThread (noteAt (72, i)) ? 1 : 0;
    }

    EXPECT_EQ (acceptedFromAudio, 255);
    EXPECT_EQ (acceptedFromMessage, 255);

    std::vector<NoteData> taken;
    // popAll appends to the vector and returns how many notes it took.
    EXPECT_EQ (fifo.popAll (taken), 510);
    ASSERT_EQ (taken.size(), 510u);

    // Oldest first, the audio thread's notes before the keyboard's; the
    // 256th of each was the one dropped.
    EXPECT_EQ (taken[0].noteNumber, 60);
    EXPECT_EQ (taken[254].startBeat, 254.0);
    EXPECT_EQ (taken[255].noteNumber, 72);
    EXPECT_EQ (taken[509].startBeat, 254.0);

    // Once the ring is drained, a second pop takes nothing.
    EXPECT_EQ (fifo.popAll (taken), 0);
}

// Slots keep the capacity they were given, however often notes pass through,
// so the audio thread copies a recorded note in without allocating.
TEST (RecordedNoteRing, TheAudioProducerNeverAllocates)
{
    RecordedNoteFifo fifo;
    NoteData curved = noteAt (62, 1.0);

    // Each of the four lanes gets 53 points, so any copy that grew a slot's vectors would be
    // counted.
    for (int i = 0; i < 53; ++i)
    {
        curved.pitchPoints.push_back ({ i / 52.0, 0.5 });
        curved.pressurePoints.push_back ({ i / 52.0, 0.7 });
        curved.slidePoints.push_back ({ i / 52.0, 0.2 });
        curved.panPoints.push_back ({ i / 52.0, 0.9 });
    }

    std::vector<NoteData> taken;
    taken.reserve (2000);

    // Later rounds reuse the slots the first round filled, which is where an allocation on reuse
    // would show.
    for (int round = 0; round < 4; ++round)
    {
        {
            ScopedAllocationCount allocations;

            // Pushing capacity notes causes no drops, so the pop below finds exactly that many.
            for (int i = 0; i < RecordedNoteFifo::capacity; ++i)
                fifo.pushFromAudioThread (curved);

            EXPECT_EQ (allocations.count(), 0) << "round " << round;
        }

        taken.clear();
        fifo.popAll (taken);
        ASSERT_EQ (taken.size(), static_cast<size_t> (RecordedNoteFifo::capacity));
        EXPECT_EQ (taken.back().panPoints.size(), 53u);
    }
}

// The recorder on the audio thread and the computer-keyboard recording on the
// message thread push at the same time while the editor timer drains: every
// note arrives once, each producer's notes in their order.
TEST (RecordedNoteFifoConcurrency, TwoProducersAndTheConsumerLoseNothing)
{
    RecordedNoteFifo fifo;
    constexpr int notesPerProducer = 5000;
    std::atomic<bool> go { false };

    const auto produce = [&] (bool fromAudio)
    {
        // Both producers wait for go so that their pushes overlap.
        while (! go.load())
            std::this_thread::yield();

        for (int i = 0; i < notesPerProducer; ++i)
        {
            // The note number tells the producers apart and startBeat carries the sequence index.
            // The pitch point repeats the index to check that the lane was copied along with the
            // note.
            NoteData n = noteAt (fromAudio ? 1 : 2, i);
            n.pitchPoints.push_back ({ 0.5, static_cast<double> (i) });

            // The test retries a dropped note so that it can count them all.
            while (! (fromAudio ? fifo.pushFromAudioThread (n) : fifo.pushFromMessageThread (n)))
                std::this_thread::yield();
        }
    };

    std::thread audio (produce, true);
    std::thread keyboard (produce, false);
    go.store (true);

    std::vector<NoteData> taken;
    // The array is indexed by note number, so slot 0 stays unused.
    int nextExpected[3] = { 0, 0, 0 };
    int received = 0;

    while (received < 2 * notesPerProducer)
    {
        taken.clear();
        fifo.popAll (taken);

        for (const auto& n : taken)
        {
            ASSERT_TRUE (n.noteNumber == 1 || n.noteNumber == 2);
            // Each producer's notes must arrive in the order they were pushed, with no gaps or
            // repeats.
            ASSERT_EQ (n.startBeat, nextExpected[n.noteNumber]);
            ASSERT_EQ (n.pitchPoints.size(), 1u);
            ASSERT_EQ (n.pitchPoints[0].v, n.startBeat);
            ++nextExpected[n.noteNumber];
        }

        received += static_cast<int> (taken.size());

        if (taken.empty())
            std::this_thread::yield();
    }

    audio.join();
    keyboard.join();

    EXPECT_EQ (nextExpected[1], notesPerProducer);
    EXPECT_EQ (nextExpected[2], notesPerProducer);
}

TEST (PreviewMidiFifoConcurrency, MessagesCrossInOrder)
{
    PreviewMidiFifo fifo;
    constexpr int total = 20000;

    // The channel steps from 1 to 16 every 128 messages and the controller value counts 0–127, so
    // the reader can recompute each message from its position alone.
    std::thread editor ([&fifo]
    {
        for (int i = 0; i < total; ++i)
            while (! fifo.push (juce::MidiMessage::controllerEvent (1 + (i / 128) % 16, 74, i % 128)))
                std::this_thread::yield();
    });

    int next = 0;

    while (next < total)
    {
        // readAll returns how many messages it delivered, and zero means the ring was empty on
        // this pass.
        const int taken = fifo.readAll ([&next] (const juce::MidiMessage& m)
        {
            EXPECT_EQ (m.getControllerValue(), next % 128);
            EXPECT_EQ (m.getChannel(), 1 + (next / 128) % 16);
            ++next;
        });

        if (taken == 0)
            std::this_thread::yield();
    }

    editor.join();
}
