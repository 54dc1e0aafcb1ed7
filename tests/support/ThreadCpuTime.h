#pragma once

#include <time.h>

#include "SanitizerSlowdown.h"

// The processor time the calling thread has used, in milliseconds. A bound on
// what a piece of work costs judges this rather than the wall clock: on a
// machine whose cores are all taken the thread waits for its turn, which is
// not the work's cost, while a cost that grew out of its order still shows.
inline double threadCpuMilliseconds() noexcept
{
    timespec now {};
    ::clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec * 1000.0 + (double) now.tv_nsec / 1.0e6;
}
