#include "engine/BlockTextWriter.h"

#include <algorithm>
#include <cstdint>

#if JUCE_LINUX
 #include <sys/mman.h>
#endif

namespace
{
// A block this large is a fresh mapping of its own. Filling it a small page
// at a time costs a fault per 4 kB, which on some virtual machines is most of
// the time a large save takes; large pages, where the system has them, take
// one per 2 MB. Only a hint: nothing changes where they are not to be had.
void preferLargePages (void* data, std::size_t size) noexcept
{
   #if JUCE_LINUX && defined (MADV_HUGEPAGE)
    constexpr std::size_t largeBlock = 64u * 1024 * 1024;
    constexpr std::uintptr_t largePage = 2u * 1024 * 1024;
    if (size < largeBlock)
        return;
    const auto begin = ((std::uintptr_t) data + largePage - 1) & ~(largePage - 1);
    const auto end = ((std::uintptr_t) data + size) & ~(largePage - 1);
    if (end > begin)
        madvise ((void*) begin, end - begin, MADV_HUGEPAGE);
   #else
    juce::ignoreUnused (data, size);
   #endif
}
} // namespace

BlockTextWriter::BlockTextWriter (juce::MemoryBlock& b, std::size_t expectedBytes) : block (b)
{
    const auto used = block.getSize();
    block.setSize (used + std::max<std::size_t> (expectedBytes, 256), false);
    preferLargePages (block.getData(), block.getSize());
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
