// A loaded module with a small thread-local block, as a VST3 module has one:
// each thread that touches it gets a block glibc mallocs on first use.
#include <cstdlib>

namespace
{
thread_local void* held = nullptr;
}

extern "C" __attribute__ ((visibility ("default"))) void* threadLocalBlock() { return &held; }
extern "C" __attribute__ ((visibility ("default"))) void holdAllocation() { held = std::malloc (100); }
extern "C" __attribute__ ((visibility ("default"))) void releaseAllocation() { std::free (held); held = nullptr; }
