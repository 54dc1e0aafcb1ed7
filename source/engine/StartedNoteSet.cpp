/*
 * Implements an open-addressing hash set with linear probing, plus a member list that records each
 * id's slot, so clearing only visits occupied slots.
 */
#include "engine/StartedNoteSet.h"

#include <algorithm>

void StartedNoteSet::reserve (int maxIds)
{
    maxIds = std::max (0, maxIds);

    // This is a power of two, at least 16 and at least twice maxIds, so the table is never more
    // than half full and every probe reaches an empty slot. For example, 100 ids give 256 slots.
    std::size_t tableSize = 16;
    while (tableSize < static_cast<std::size_t> (maxIds) * 2)
        tableSize *= 2;

    table.assign (tableSize, emptySlot);
    members.assign (static_cast<std::size_t> (maxIds), { 0, 0 });
    mask = static_cast<std::uint32_t> (tableSize - 1);
    // shift becomes 32 minus log2 of the table size; 256 slots give 24, so home keeps the top 8
    // bits.
    shift = 32;
    for (std::size_t n = tableSize; n > 1; n /= 2)
        --shift;
    capacity = maxIds;
    count = 0;
}

bool StartedNoteSet::contains (int id) const noexcept
{
    // Before reserve the table is empty, and this guard keeps it from being indexed.
    if (capacity == 0)
        return false;

    for (std::uint32_t slot = home (id);; slot = (slot + 1) & mask)
    {
        if (table[slot] == emptySlot)
            return false;
        if (table[slot] == id)
            return true;
    }
}

bool StartedNoteSet::insert (int id) noexcept
{
    if (capacity == 0)
        return false;

    std::uint32_t slot = home (id);
    for (; table[slot] != emptySlot; slot = (slot + 1) & mask)
        if (table[slot] == id)
            return true;

    // The fullness test comes after the probe, so an id already present still succeeds when the
    // set is full.
    if (isFull())
        return false;

    table[slot] = id;
    members[static_cast<std::size_t> (count++)] = { id, slot };
    return true;
}

void StartedNoteSet::clear() noexcept
{
    for (int k = 0; k < count; ++k)
        table[members[static_cast<std::size_t> (k)].slot] = emptySlot;
    count = 0;
}

std::uint32_t StartedNoteSet::home (int id) const noexcept
{
    // Fibonacci hashing: the top bits of the product spread consecutive ids
    // (the common case) evenly over the table.
    return (static_cast<std::uint32_t> (id) * 2654435769u) >> shift;
}
