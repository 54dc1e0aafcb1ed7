// Runs the leak check while a thread holds an allocation only through a
// loaded module's thread-local block that starts 16 bytes into a page, the
// one place GCC 12's runtime guesses a block's extent from the bytes before
// it; then checks that the leak check still finds an allocation nothing holds.
#include <dlfcn.h>
#include <sanitizer/lsan_interface.h>

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace
{
int fail (const char* why)
{
    std::fprintf (stderr, "FAILED: %s\n", why);
    return 1;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
        return fail ("usage: LeakCheckProbe MODULE");
    void* module = dlopen (argv[1], RTLD_NOW);
    if (module == nullptr)
        return fail (dlerror());
    const auto blockOf = reinterpret_cast<void* (*)()> (dlsym (module, "threadLocalBlock"));
    const auto hold = reinterpret_cast<void (*)()> (dlsym (module, "holdAllocation"));
    const auto release = reinterpret_cast<void (*)()> (dlsym (module, "releaseAllocation"));
    if (blockOf == nullptr || hold == nullptr || release == nullptr)
        return fail ("the module lacks its functions");

    // Each new thread gets a block of its own; where it falls is up to the
    // heap, so threads are tried until one falls 16 bytes into a page.
    std::mutex lock;
    std::condition_variable changed;
    bool done = false, found = false, finish = false;
    std::thread holder;
    for (int attempt = 0; attempt < 4096 && ! found; ++attempt)
    {
        done = false;
        std::thread t ([&] {
            const bool hit = (reinterpret_cast<std::uintptr_t> (blockOf()) & 4095) == 16;
            if (hit)
                hold();
            std::unique_lock<std::mutex> l (lock);
            found = hit;
            done = true;
            changed.notify_all();
            changed.wait (l, [&] { return finish || ! hit; });
            if (hit)
                release();
        });
        {
            std::unique_lock<std::mutex> l (lock);
            changed.wait (l, [&] { return done; });
        }
        if (found)
            holder = std::move (t);
        else
            t.join();
    }
    if (! found)
        return fail ("no thread-local block fell 16 bytes into a page");

    const bool heldCountsAsLeak = __lsan_do_recoverable_leak_check() != 0;

    // Held by nothing the leak check can see (made on a thread that has
    // ended, so no register or stack slot keeps it); freed again afterwards.
    const std::uintptr_t mask = 0x5a5a5a5a5a5a5a5a;
    std::uintptr_t hidden = 0;
    std::thread ([&] { hidden = reinterpret_cast<std::uintptr_t> (std::malloc (64)) ^ mask; }).join();
    std::fprintf (stderr, "A leak of 64 bytes is expected to be reported next.\n");
    const bool leakFound = __lsan_do_recoverable_leak_check() != 0;
    std::free (reinterpret_cast<void*> (hidden ^ mask));

    {
        const std::lock_guard<std::mutex> l (lock);
        finish = true;
    }
    changed.notify_all();
    holder.join();
    dlclose (module);

    if (heldCountsAsLeak)
        return fail ("an allocation held by a thread-local was reported");
    if (! leakFound)
        return fail ("an allocation nothing holds was not reported");
    return 0;
}
