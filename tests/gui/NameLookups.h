#pragma once

#include <atomic>

// Every host-name lookup the test binary makes, whoever makes it: the binary
// defines the resolver's entry point, counts each call, and hands it on to
// the system's.
struct NameLookups
{
    static std::atomic<int> count;
};
