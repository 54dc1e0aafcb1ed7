#include "engine/NoteIndex.h"

#include <algorithm>

void NoteIndex::reserve (int maxNotes)
{
    maxNotes = std::max (0, maxNotes);
    if (maxNotes <= capacity)
        return;

    // Half-full at most, so probe chains stay short.
    std::size_t tableSize = 16;
    while (tableSize < static_cast<std::size_t> (maxNotes) * 2)
        tableSize *= 2;

    starts.assign (static_cast<std::size_t> (maxNotes), 0.0);
    ends.assign (static_cast<std::size_t> (maxNotes), 0.0);
    table.assign (tableSize, { 0, -1 });
    usedEntries.assign (static_cast<std::size_t> (maxNotes), 0);
    usedCount = 0;
    mask = static_cast<std::uint32_t> (tableSize - 1);
    capacity = maxNotes;

    // The old layout is gone; the next rebuild fills the new one.
    list = nullptr;
    listData = nullptr;
    size = 0;
    indexed = false;
}

bool NoteIndex::holds (const std::vector<NoteData>& notes) const noexcept
{
    return list == &notes && listData == notes.data() && size == static_cast<int> (notes.size());
}

void NoteIndex::rebuild (const std::vector<NoteData>& notes) noexcept
{
    clearTable();
    list = &notes;
    listData = notes.data();
    size = static_cast<int> (notes.size());
    indexed = size <= capacity;
    if (! indexed)
        return;

    for (int i = 0; i < size; ++i)
    {
        const auto& note = notes[static_cast<std::size_t> (i)];
        starts[static_cast<std::size_t> (i)] = note.startBeat;
        ends[static_cast<std::size_t> (i)] = note.startBeat + note.lengthBeats;

        std::uint32_t slot = home (note.id);
        while (table[slot].position >= 0 && table[slot].id != note.id)
            slot = (slot + 1) & mask;

        // A repeated id keeps its first position, as a front-to-back search
        // would find it.
        if (table[slot].position < 0)
        {
            table[slot] = { note.id, i };
            usedEntries[static_cast<std::size_t> (usedCount++)] = static_cast<int> (slot);
        }
    }
}

int NoteIndex::find (int id) const noexcept
{
    if (! indexed)
        return findLinearly (id);

    for (std::uint32_t slot = home (id);; slot = (slot + 1) & mask)
    {
        const Entry& e = table[slot];
        if (e.position < 0)
            return -1;
        if (e.id == id)
            return e.position;
    }
}

double NoteIndex::startOf (int i) const noexcept
{
    return (*list)[static_cast<std::size_t> (i)].startBeat;
}

double NoteIndex::endOf (int i) const noexcept
{
    const auto& note = (*list)[static_cast<std::size_t> (i)];
    return note.startBeat + note.lengthBeats;
}

std::uint32_t NoteIndex::home (int id) const noexcept
{
    // Fibonacci hashing: ids are mostly consecutive, which this spreads.
    return (static_cast<std::uint32_t> (id) * 2654435769u >> 7) & mask;
}

int NoteIndex::findLinearly (int id) const noexcept
{
    for (int i = 0; i < size; ++i)
        if ((*list)[static_cast<std::size_t> (i)].id == id)
            return i;
    return -1;
}

void NoteIndex::clearTable() noexcept
{
    for (int k = 0; k < usedCount; ++k)
        table[static_cast<std::size_t> (usedEntries[static_cast<std::size_t> (k)])].position = -1;
    usedCount = 0;
}
