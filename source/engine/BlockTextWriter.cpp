#include "engine/BlockTextWriter.h"

#include <algorithm>

BlockTextWriter::BlockTextWriter (juce::MemoryBlock& b, std::size_t expectedBytes) : block (b)
{
    const auto used = block.getSize();
    block.setSize (used + std::max<std::size_t> (expectedBytes, 256), false);
    start = static_cast<char*> (block.getData());
    cursor = start + used;
    limit = start + block.getSize();
}

BlockTextWriter::~BlockTextWriter()
{
    finish();
}

void BlockTextWriter::finish()
{
    if (finished)
        return;
    finished = true;
    block.setSize ((std::size_t) (cursor - start), false);
}

void BlockTextWriter::grow (std::size_t needed)
{
    const auto used = (std::size_t) (cursor - start);
    const auto capacity = (std::size_t) (limit - start);
    block.setSize (std::max (used + needed, capacity + capacity / 2), false);
    start = static_cast<char*> (block.getData());
    cursor = start + used;
    limit = start + block.getSize();
}
