#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

// Lock-free ring for exactly one producer thread and one consumer thread.
// N slots hold at most N - 1 items: the ring is empty when both indices are
// equal and full when the write index is one behind the read index. A push
// into a full ring drops the item, so the producer never waits.
//
// Slots are assigned, never destroyed or moved from, so whatever capacity a
// slot's members were given up front survives every round trip: a producer on
// the audio thread can copy into a pre-sized slot without allocating.
template <typename T, int N>
class SpscRing
{
public:
    static_assert (N >= 2, "a ring needs room for at least one item");

    static constexpr int numSlots = N;
    static constexpr int capacity = N - 1;

    SpscRing() : slots (static_cast<std::size_t> (N)) {}

    SpscRing (const SpscRing&) = delete;
    SpscRing& operator= (const SpscRing&) = delete;

    // Producer side. Returns false (and drops the item) when the ring is full.
    bool push (const T& item)
    {
        const int write = writeIndex.load (std::memory_order_relaxed);
        const int next = (write + 1) % N;

        if (next == readIndex.load (std::memory_order_acquire))
            return false;

        slots[static_cast<std::size_t> (write)] = item;
        writeIndex.store (next, std::memory_order_release);
        return true;
    }

    // Consumer side. Hands every waiting item, oldest first, to fn (const T&)
    // and publishes the new read index once at the end. Returns the count.
    template <typename Fn>
    int popAll (Fn&& fn)
    {
        int read = readIndex.load (std::memory_order_relaxed);
        const int write = writeIndex.load (std::memory_order_acquire);
        int taken = 0;

        while (read != write)
        {
            fn (static_cast<const T&> (slots[static_cast<std::size_t> (read)]));
            read = (read + 1) % N;
            ++taken;
        }

        readIndex.store (read, std::memory_order_release);
        return taken;
    }

    // Consumer side: forgets everything waiting without looking at it.
    void discardAll()
    {
        readIndex.store (writeIndex.load (std::memory_order_acquire), std::memory_order_release);
    }

    // Before any thread uses the ring: lets the owner pre-size every slot.
    template <typename Fn>
    void prepareSlots (Fn&& fn)
    {
        for (auto& slot : slots)
            fn (slot);
    }

private:
    std::vector<T> slots;
    std::atomic<int> writeIndex { 0 };
    std::atomic<int> readIndex { 0 };
};
