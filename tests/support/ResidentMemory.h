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

// The process's private writable address space (its data segment, what
// RLIMIT_DATA limits), in bytes: memory reserved counts as soon as it is
// reserved, touched or not.
inline long dataSegmentBytes()
{
    long fields[6] {};
    if (auto* f = std::fopen ("/proc/self/statm", "r"))
    {
        for (auto& field : fields)
            if (std::fscanf (f, "%ld", &field) != 1)
                field = 0;
        std::fclose (f);
    }
    return fields[5] * ::sysconf (_SC_PAGESIZE);
}
