#pragma once

#include <memory>

#include <juce_core/juce_core.h>

// Background threads that belong to the process rather than to whoever
// started them, for requests to the maker's service.
//
// They are not detached: a host that scans plug-ins creates an instance and
// unloads the module within seconds, and a detached thread waking up in
// unloaded code would crash it. Their users are the processor instances
// alive; when the last one goes every thread is told to end and joined (each
// within the timeout), while the module and the framework's statics are
// still there. This is not left to a static destructor: at exit the
// framework's statics, which a request in flight uses, may be gone already.
class ProcessThreads
{
public:
    explicit ProcessThreads (int joinTimeoutMs) : timeoutMs (joinTimeoutMs) {}
    ~ProcessThreads() { stopAll(); }

    // Takes the thread and starts it.
    void start (std::unique_ptr<juce::Thread> thread);

    // Signals every thread to end and waits for each, at most the timeout.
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

    const int timeoutMs;
    juce::CriticalSection mutex;
    juce::OwnedArray<juce::Thread> threads;
    int users = 0;
};
