#pragma once

#include <cstddef>
#include <cstring>

#include <juce_core/juce_core.h>

// Appends text to the end of a memory block at the cost of a string's append:
// saving a large sketch appends tens of millions of short pieces. The block
// grows in large steps (room that is never written costs no memory) and is
// cut to the text's end by finish() or, failing that, by the destructor.
class BlockTextWriter
{
public:
    BlockTextWriter (juce::MemoryBlock& block, std::size_t expectedBytes);
    ~BlockTextWriter();

    BlockTextWriter (const BlockTextWriter&) = delete;
    BlockTextWriter& operator= (const BlockTextWriter&) = delete;

    void append (const char* text, std::size_t length)
    {
        if (length > (std::size_t) (limit - cursor))
            grow (length);
        std::memcpy (cursor, text, length);
        cursor += length;
    }

    void push_back (char c)
    {
        if (cursor == limit)
            grow (1);
        *cursor++ = c;
    }

    // The block's size from here on is that of the text written.
    void finish();

private:
    void grow (std::size_t needed);

    juce::MemoryBlock& block;
    char* start = nullptr;
    char* cursor = nullptr;
    char* limit = nullptr;
    bool finished = false;
};
