#pragma once

#include <memory>

#include <juce_core/juce_core.h>

// Background threads that belong to the process rather than to whoever
// started them, for requests to the maker's service.
//
// Each runs on a ready worker (ReadyWorkers says why no thread is started
// here). Their users are the processor instances alive; when the last one
// goes every request is told to end and waited for, while the module and
// the framework's statics are still there. The wait has no time limit: a
// request ends at the cancel its exit signal sends (its own time-out bounds
// it in any case). A request no worker has taken yet is dropped instead:
// it would wait for a worker held on a silent share. This is not left to a
// static destructor: at exit the framework's statics, which a request in
// flight uses, may be gone already.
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
