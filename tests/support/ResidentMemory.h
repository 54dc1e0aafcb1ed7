#pragma once

#include <cstdio>

#include <unistd.h>

// The memory the process holds in RAM, in bytes, as the system counts it.
inline long residentBytes()
{
    long pages = 0, resident = 0;
    if (auto* f = std::fopen ("/proc/self/statm", "r"))
    {
        if (std::fscanf (f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose (f);
    }
    return resident * ::sysconf (_SC_PAGESIZE);
}
