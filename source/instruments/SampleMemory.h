#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The frames of a sample read from a file: one block of memory per channel
// that grows as frames come without copying those it holds. Each channel is
// a mapping of its own, grown by moving its pages rather than their
// contents, and the system gives a page its memory only once a frame is
// written to it. So a decoder writes straight into the sample's final place,
// and a read holds, in address space as in memory, about what it has read.
class SampleMemory
{
public:
    explicit SampleMemory (int numChannels);
    ~SampleMemory();
    SampleMemory (const SampleMemory&) = delete;
    SampleMemory& operator= (const SampleMemory&) = delete;

    // Room for at least `frames` per channel, the frames written so far kept
    // where they are in each channel. Throws std::bad_alloc when the system
    // will not give it.
    void reserve (std::int64_t frames);
    // Gives back the room past the first `frames` of each channel.
    void shrinkTo (std::int64_t frames) noexcept;

    std::int64_t getCapacity() const noexcept { return capacity; }
    int getNumChannels() const noexcept { return (int) channels.size(); }
    float* const* getChannels() const noexcept { return channels.data(); }

private:
    std::vector<float*> channels;
    std::int64_t capacity = 0; // frames per channel
    size_t bytes = 0;          // per channel: whole pages
};
