#pragma once

#include <cstddef>
#include <iterator>
#include <vector>

#include "engine/NoteData.h"

// A read-only run of notes, laid out either in one array (a plain list) or
// reached through an array of pointers (a snapshot whose notes it shares
// with the store), so that one reader serves both. Owns nothing: the notes
// and the array must outlive it. Reading allocates nothing.
class NoteSpan
{
public:
    class Iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = NoteData;
        using difference_type = std::ptrdiff_t;
        using pointer = const NoteData*;
        using reference = const NoteData&;

        Iterator (const NoteSpan& s, std::size_t i) noexcept : span (&s), index (i) {}
        reference operator*() const noexcept { return (*span)[index]; }
        pointer operator->() const noexcept { return &(*span)[index]; }
        Iterator& operator++() noexcept { ++index; return *this; }
        Iterator operator++ (int) noexcept { auto before = *this; ++index; return before; }
        bool operator== (const Iterator& other) const noexcept { return index == other.index; }
        bool operator!= (const Iterator& other) const noexcept { return index != other.index; }

    private:
        const NoteSpan* span;
        std::size_t index;
    };

    NoteSpan() = default;
    NoteSpan (const std::vector<NoteData>& list) noexcept : flat (list.data()), count (list.size()) {}
    NoteSpan (const std::vector<const NoteData*>& list) noexcept : refs (list.data()), count (list.size()) {}

    std::size_t size() const noexcept { return count; }
    bool empty() const noexcept { return count == 0; }
    const NoteData& operator[] (std::size_t i) const noexcept { return flat != nullptr ? flat[i] : *refs[i]; }
    const NoteData& front() const noexcept { return (*this)[0]; }
    const NoteData& back() const noexcept { return (*this)[count - 1]; }
    Iterator begin() const noexcept { return { *this, 0 }; }
    Iterator end() const noexcept { return { *this, count }; }

    // True when both spans read the same storage, in the same way, as far.
    bool sameAs (const NoteSpan& other) const noexcept
    {
        return flat == other.flat && refs == other.refs && count == other.count;
    }

private:
    const NoteData* flat = nullptr;
    const NoteData* const* refs = nullptr;
    std::size_t count = 0;
};
