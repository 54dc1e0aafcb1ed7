#pragma once

#include <memory>

#include <juce_core/juce_core.h>

// Background threads that belong to the process rather than to whoever
// started them, for requests to the maker's service.
//
// They are not detached: a host that scans plug-ins creates an instance and
// unloads the module within seconds, and a detached thread waking up in
// unloaded code would crash it. Their users are the processor instances
// alive; when the last one goes every thread is told to end and joined,
// while the module and the framework's statics are still there. The join has
// no time limit: a thread here ends at the cancel its exit signal sends (its
// request's own time-out bounds it in any case), and the framework's answer
// to a join that times out, killing the thread, aborts the process. This is not left to a static destructor: at exit the
// framework's statics, which a request in flight uses, may be gone already.
class ProcessThreads
{
public:
    ProcessThreads() = default;
    ~ProcessThreads() { stopAll(); }

    // Takes the thread and starts it.
    void start (std::unique_ptr<juce::Thread> thread);

    // Signals every thread to end and waits for each.
    void stopAll();

    // Threads that have not finished yet.
    int countRunning();

    // One user for as long as it lives; the last to go stops the threads.
    class User
    {
    public:
        explicit User (ProcessThreads& threads);
        ~User();

    private:
        ProcessThreads& owner;
        JUCE_DECLARE_NON_COPYABLE (User)
    };

private:
    void removeFinished();

    juce::CriticalSection mutex;
    juce::OwnedArray<juce::Thread> threads;
    int users = 0;
};
