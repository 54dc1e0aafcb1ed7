#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

// The ids of the notes that got a note-on since the last seek, stop or
// reset, in room reserved up front: inserting, testing and clearing never
// allocate. Clearing costs the number of members, not the room.
class StartedNoteSet
{
public:
    // Allocates and empties the set; not for the audio thread.
    void reserve (int maxIds);
    int getCapacity() const noexcept { return capacity; }

    bool contains (int id) const noexcept;
    // False when the id could not be kept because the set is full.
    bool insert (int id) noexcept;
    void clear() noexcept;

    int size() const noexcept { return count; }
    bool isFull() const noexcept { return count >= capacity; }

    // Drops every member for which shouldDrop (id) is true.
    template <typename Predicate>
    void removeIf (Predicate&& shouldDrop) noexcept
    {
        int kept = 0;
        for (int k = 0; k < count; ++k)
        {
            const Member m = members[static_cast<std::size_t> (k)];
            table[m.slot] = emptySlot;
            if (! shouldDrop (m.id))
                members[static_cast<std::size_t> (kept++)] = m;
        }
        count = 0;
        for (int k = 0; k < kept; ++k)
            insert (members[static_cast<std::size_t> (k)].id);
    }

private:
    struct Member
    {
        int id;
        std::uint32_t slot;
    };

    // Wider than any id, so every int can be a member.
    static constexpr std::int64_t emptySlot = std::numeric_limits<std::int64_t>::min();

    std::vector<std::int64_t> table; // an id, or emptySlot
    std::vector<Member> members;
    std::uint32_t mask = 0;
    int shift = 32;
    int capacity = 0;
    int count = 0;

    std::uint32_t home (int id) const noexcept;
};
