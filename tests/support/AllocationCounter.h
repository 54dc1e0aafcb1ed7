#pragma once

// Counts heap allocations made by the calling thread while an object lives:
// the test binaries replace the global allocation functions to do it. Used to
// prove that audio-thread code allocates nothing.
class ScopedAllocationCount
{
public:
    ScopedAllocationCount();
    ~ScopedAllocationCount();

    long count() const;

private:
    long startCount;
    bool wasCounting;
};
