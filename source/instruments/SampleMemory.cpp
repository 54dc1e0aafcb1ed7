/*
 * Keeps each channel of a sample in its own private anonymous mapping sized in whole pages, with
 * every channel the same size. reserve() grows all channels together, using mmap for a channel's
 * first mapping and mremap for an existing one so the kernel moves pages instead of copying
 * frames. If any channel fails to grow, reserve() undoes the growth of the channels before it so
 * they share one size again. shrinkTo() unmaps the tail of each channel, or whole channels when
 * asked for zero frames. capacity always equals bytes divided by the size of a float, and the
 * destructor unmaps whatever is still mapped.
 */
#include "instruments/SampleMemory.h"

#include <new>

#include <sys/mman.h>
#include <unistd.h>

namespace
{
size_t wholePages (std::int64_t frames)
{
    static const auto page = (size_t) ::sysconf (_SC_PAGESIZE);
    const auto wanted = (size_t) frames * sizeof (float);
    // Rounds up to whole pages. With 4096-byte pages, 1000 frames need 4000 bytes and get 4096,
    // and 1025 frames need 4100 and get 8192. Zero frames give 0.
    return (wanted + page - 1) / page * page;
}
} // namespace

SampleMemory::SampleMemory (int numChannels) : channels ((size_t) numChannels, nullptr) {}

SampleMemory::~SampleMemory()
{
    for (auto* channel : channels)
        if (channel != nullptr)
            ::munmap (channel, bytes);
}

void SampleMemory::reserve (std::int64_t frames)
{
    if (frames <= capacity)
        return;
    const auto newBytes = wholePages (frames);
    // A channel that cannot grow keeps its old room.
    std::vector<float*> grown (channels.size(), nullptr);
    for (size_t c = 0; c < channels.size(); ++c)
    {
        void* room = channels[c] == nullptr
                       ? ::mmap (nullptr, newBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                       : ::mremap (channels[c], bytes, newBytes, MREMAP_MAYMOVE);
        if (room == MAP_FAILED)
        {
            // The channels that grew give their new room back, so that one
            // size fits every channel again.
            for (size_t done = 0; done < c; ++done)
            {
                ::munmap (reinterpret_cast<char*> (grown[done]) + bytes, newBytes - bytes);
                // When bytes is 0 the channel was freshly mapped, so the munmap above freed all of
                // it and no old mapping is left.
                channels[done] = bytes == 0 ? nullptr : grown[done];
            }
            throw std::bad_alloc();
        }
        grown[c] = static_cast<float*> (room);
    }
    channels = std::move (grown);
    bytes = newBytes;
    // Capacity can exceed the request: 1025 frames in 8192 bytes give room for 2048.
    capacity = (std::int64_t) (bytes / sizeof (float));
}

void SampleMemory::shrinkTo (std::int64_t frames) noexcept
{
    const auto newBytes = wholePages (frames);
    // Growing or equal requests do nothing here, and so does any request once everything is
    // already released.
    if (newBytes >= bytes)
        return;
    for (auto*& channel : channels)
    {
        if (newBytes == 0)
        {
            ::munmap (channel, bytes);
            channel = nullptr;
        }
        else
        {
            ::munmap (reinterpret_cast<char*> (channel) + newBytes, bytes - newBytes);
        }
    }
    bytes = newBytes;
    capacity = (std::int64_t) (bytes / sizeof (float));
}
