#include "engine/MidiEventList.h"

#include <algorithm>
#include <cstring>

MidiEventList::MidiEventList (int capacity)
    : events (static_cast<std::size_t> (std::max (1, capacity)))
{
}

void MidiEventList::begin (juce::MidiBuffer& newTarget) noexcept
{
    target = &newTarget;
    count = 0;
    runStart = -1;
}

void MidiEventList::add (int sample, std::uint8_t status, std::uint8_t data1)
{
    push ({ std::max (0, sample), 2, { status, data1, 0 } });
}

void MidiEventList::add (int sample, std::uint8_t status, std::uint8_t data1, std::uint8_t data2)
{
    push ({ std::max (0, sample), 3, { status, data1, data2 } });
}

void MidiEventList::beginOrderedRun() noexcept
{
    runStart = count;
}

void MidiEventList::end()
{
    flush();
    target = nullptr;
}

void MidiEventList::push (const Event& e)
{
    // A full list is handed over early. The buffer keeps its order rule for
    // whatever comes after, so the result is the same, only slower.
    if (count == static_cast<int> (events.size()))
    {
        const bool inRun = runStart >= 0;
        flush();
        runStart = inRun ? 0 : -1;
    }

    events[static_cast<std::size_t> (count++)] = e;
}

// Insertion sort: stable, allocation-free, and linear on the nearly sorted
// lists a block produces (only note-ons at their own offsets stand out).
void MidiEventList::sortStably (int from, int to) noexcept
{
    for (int i = from + 1; i < to; ++i)
    {
        const Event e = events[static_cast<std::size_t> (i)];
        int j = i;
        while (j > from && events[static_cast<std::size_t> (j - 1)].sample > e.sample)
        {
            events[static_cast<std::size_t> (j)] = events[static_cast<std::size_t> (j - 1)];
            --j;
        }
        events[static_cast<std::size_t> (j)] = e;
    }
}

void MidiEventList::flush()
{
    if (target == nullptr || count == 0)
    {
        count = 0;
        return;
    }

    const int headEnd = runStart >= 0 ? runStart : count;
    sortStably (0, headEnd);
    sortStably (headEnd, count);

    int first = events[0].sample;
    if (headEnd < count)
        first = std::min (first, events[static_cast<std::size_t> (headEnd)].sample);

    // Appending is only right when nothing already in the buffer lies after
    // the first new event; otherwise the buffer places each one itself.
    const bool append = target->isEmpty() || target->getLastEventTime() <= first;
    std::uint8_t* dest = nullptr;
    if (append)
    {
        int bytes = 0;
        for (int i = 0; i < count; ++i)
            bytes += recordHeaderSize + events[static_cast<std::size_t> (i)].size;

        const int oldSize = target->data.size();
        target->data.resize (oldSize + bytes);
        dest = target->data.getRawDataPointer() + oldSize;
    }

    // Merge the two sorted ranges; on equal positions the earlier range
    // wins, because its events were added first.
    int h = 0;
    int r = headEnd;
    while (h < headEnd || r < count)
    {
        const bool takeHead = r >= count
                              || (h < headEnd && events[static_cast<std::size_t> (h)].sample <= events[static_cast<std::size_t> (r)].sample);
        const Event& e = events[static_cast<std::size_t> (takeHead ? h++ : r++)];
        if (append)
            dest = writeRecord (dest, e);
        else
            target->addEvent (e.bytes, e.size, e.sample);
    }

    count = 0;
    runStart = -1;
}

// The buffer's own record layout: position, byte count, bytes.
std::uint8_t* MidiEventList::writeRecord (std::uint8_t* dest, const Event& e) noexcept
{
    juce::writeUnaligned<std::int32_t> (dest, e.sample);
    juce::writeUnaligned<std::uint16_t> (dest + sizeof (std::int32_t), e.size);
    std::memcpy (dest + recordHeaderSize, e.bytes, e.size);
    return dest + recordHeaderSize + e.size;
}
