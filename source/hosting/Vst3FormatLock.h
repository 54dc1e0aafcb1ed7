#pragma once

#include <mutex>

// Held around every call into the framework's VST3 format that opens or
// closes a module: scanning a file, creating an instance and releasing one.
// The format keeps process-wide tables of open modules without a lock of its
// own, so a scan on a worker thread meeting an instance creation on the
// message thread corrupts them; this lock makes those calls take turns,
// across every host in the process. Calls into a live instance or its editor
// (parameters, views) touch no table and take no lock.
//
// A loader thread holds it for a module's whole scan, so the message thread
// only tries it (tryLock) and comes back later when a scan is under way.
//
// Recursive, so that a release that happens inside a creation (a failed
// placement) does not deadlock.
class Vst3FormatLock
{
public:
    Vst3FormatLock();
    ~Vst3FormatLock();

    // Takes the lock only when nobody holds it; ownsLock() tells.
    struct TryTag
    {
    };
    static constexpr TryTag tryLock {};
    explicit Vst3FormatLock (TryTag);
    bool ownsLock() const noexcept { return lock.owns_lock(); }

private:
    std::unique_lock<std::recursive_mutex> lock;

    Vst3FormatLock (const Vst3FormatLock&) = delete;
    Vst3FormatLock& operator= (const Vst3FormatLock&) = delete;
};
