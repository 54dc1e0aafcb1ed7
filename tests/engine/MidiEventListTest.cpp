/*
 * Compares a buffer filled through MidiEventList's begin, add, beginOrderedRun and end against one
 * filled by MidiBuffer::addEvent with the same events. The inputs are seeded random blocks,
 * buffers that already hold events, and a list too small for the block. A second test counts heap
 * allocations over a whole begin-to-end pass into a reserved buffer.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/MidiEventList.h"
#include "engine/RendererTestSupport.h"

// The list must leave a buffer exactly as adding the same events one by one
// with MidiBuffer::addEvent would: by position, in order of adding within a
// position, after whatever the buffer already held there.

namespace
{
// One event as given to both paths; threeBytes picks the three-byte add, otherwise only the first
// two bytes are used.
struct Added
{
    int sample;
    std::uint8_t bytes[3];
    bool threeBytes;
};

// Events in four stretches: a few control messages at 0, note-ons at
// scattered positions, more at 0, then a run in non-decreasing order.
std::vector<Added> blockLikeEvents (unsigned seed, int& runStart)
{
    std::mt19937 rng (seed);
    std::uniform_int_distribution<int> anySample (0, 63);
    std::uniform_int_distribution<int> anyByte (0, 127);
    std::vector<Added> ev;

    auto add = [&] (int sample, bool three) {
        // Three-byte events are control changes on channel 2, two-byte ones channel pressure on
        // channel 3; the last byte numbers the event, so an event delivered out of order shows up
        // in the compared bytes.
        ev.push_back ({ sample, { static_cast<std::uint8_t> (three ? 0xB1 : 0xD2), static_cast<std::uint8_t> (anyByte (rng)),
                                  static_cast<std::uint8_t> (ev.size() & 0x7F) }, three });
    };

    for (int i = 0; i < 6; ++i)
        add (0, true);
    for (int i = 0; i < 20; ++i)
        add (anySample (rng), i % 3 != 0);
    for (int i = 0; i < 4; ++i)
        add (0, false);

    // runStart marks where beginOrderedRun is called: 30 events come before it, and the 80 after
    // it (16 positions 4 apart, five events each) never go back in position.
    runStart = static_cast<int> (ev.size());
    for (int position = 0; position < 64; position += 4)
        for (int k = 0; k < 5; ++k)
            add (position, k % 2 == 0);
    return ev;
}

juce::MidiBuffer bufferWithEarlierEvents (const std::vector<int>& samples)
{
    juce::MidiBuffer b;
    b.ensureSize (16 * 1024);
    for (int s : samples)
    {
        // Program changes on channel 1, each carrying its own position as program number, so they
        // are told apart from the list's events.
        const std::uint8_t msg[] = { 0xC0, static_cast<std::uint8_t> (s & 0x7F) };
        b.addEvent (msg, 2, s);
    }
    return b;
}
} // namespace

TEST (MidiEventList, HandsOverInTheBuffersOwnOrder)
{
    struct Case
    {
        const char* name;
        int capacity;
        std::vector<int> alreadyThere;
    };

    // Existing events at 0 must stay ahead of the list's events there, ones at 17, 40 and 63 must
    // interleave by position, and capacity 3 is far below the 110 events added.
    for (const auto& c : { Case { "EmptyBuffer", 512, {} }, Case { "EarlierEventsAppend", 512, { 0, 0 } },
                           Case { "LaterEventsMerge", 512, { 0, 17, 40, 63 } }, Case { "TinyListSpills", 3, { 5 } } })
    {
        for (unsigned seed = 1; seed <= 5; ++seed)
        {
            int runStart = 0;
            const auto added = blockLikeEvents (seed, runStart);

            juce::MidiBuffer expected = bufferWithEarlierEvents (c.alreadyThere);
            for (const auto& a : added)
                expected.addEvent (a.bytes, a.threeBytes ? 3 : 2, a.sample);

            juce::MidiBuffer actual = bufferWithEarlierEvents (c.alreadyThere);
            MidiEventList list (c.capacity);
            list.begin (actual);
            for (int i = 0; i < static_cast<int> (added.size()); ++i)
            {
                if (i == runStart)
                    list.beginOrderedRun();
                const auto& a = added[static_cast<size_t> (i)];
                if (a.threeBytes)
                    list.add (a.sample, a.bytes[0], a.bytes[1], a.bytes[2]);
                else
                    list.add (a.sample, a.bytes[0], a.bytes[1]);
            }
            list.end();

            EXPECT_EQ (eventsOf (actual), eventsOf (expected)) << c.name << " seed " << seed;
        }
    }
}

TEST (MidiEventList, AppendsWithoutAllocatingIntoAReservedBuffer)
{
    juce::MidiBuffer out;
    out.ensureSize (32 * 1024);
    MidiEventList list (2048);

    // Counting covers begin through end; the list's capacity of 2048 exceeds the 1000 events and
    // the output was reserved beforehand.
    ScopedAllocationCount allocations;
    list.begin (out);
    for (int i = 0; i < 1000; ++i)
        list.add (i % 7, 0xB1, 74, static_cast<std::uint8_t> (i & 0x7F));
    list.end();
    EXPECT_EQ (allocations.count(), 0);
    EXPECT_EQ (out.getNumEvents(), 1000);
}
