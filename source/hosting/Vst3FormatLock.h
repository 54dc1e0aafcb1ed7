#pragma once

#include <mutex>

// Held around every call into the framework's VST3 format: scanning a file,
// creating an instance and releasing one. The format keeps process-wide
// tables of open modules without a lock of its own, so a scan on a worker
// thread meeting an instance creation on the message thread corrupts them;
// this lock makes those calls take turns, across every host in the process.
//
// Recursive, so that a release that happens inside a creation (a failed
// placement) does not deadlock.
class Vst3FormatLock
{
public:
    Vst3FormatLock();
    ~Vst3FormatLock();

private:
    std::unique_lock<std::recursive_mutex> lock;

    Vst3FormatLock (const Vst3FormatLock&) = delete;
    Vst3FormatLock& operator= (const Vst3FormatLock&) = delete;
};
