#include "platform/ProcessThreads.h"

#include <atomic>

#include "platform/ReadyWorkers.h"

namespace
{
// A thread's work, run on a ready worker rather than on a thread of its own:
// a host adding the plug-in while another module's load holds the dynamic
// linker's lock would wait for that lock as the new thread started
// (ReadyWorkers says why). The join waits for the work's end instead.
class OnAReadyWorker : public juce::Thread
{
public:
    explicit OnAReadyWorker (std::unique_ptr<juce::Thread> threadToRun)
        : Thread (threadToRun->getThreadName()), work (std::move (threadToRun))
    {
    }

    void hand()
    {
        readyworkers::run ("Service request", [end = state, w = work.get()] {
            // Dropped while it waited for a worker: `w` may be gone by now.
            auto expected = End::waiting;
            if (end->stage.compare_exchange_strong (expected, End::running))
                w->run();
            end->stage = End::ended;
            end->signal.signal();
        });
    }

    void tellToEnd()
    {
        // Work still waiting for a worker (every one held, say, on a share
        // that stopped answering) is dropped, so that nothing waits for it.
        auto expected = End::waiting;
        if (state->stage.compare_exchange_strong (expected, End::ended))
            state->signal.signal();
        work->signalThreadShouldExit();
        work->notify(); // wakes one still waiting to start
    }

    void waitForTheEnd() { state->signal.wait(); }
    bool hasEnded() const { return state->stage.load() == End::ended; }

private:
    // Never started itself.
    void run() override {}

    // Outlives this, with the worker's hold on it, for as long as the worker
    // gives the signal.
    struct End
    {
        enum Stage { waiting, running, ended };
        juce::WaitableEvent signal { true };
        std::atomic<Stage> stage { waiting };
    };

    std::unique_ptr<juce::Thread> work;
    std::shared_ptr<End> state = std::make_shared<End>();
};

OnAReadyWorker& ofThe (juce::Thread* thread)
{
    return *static_cast<OnAReadyWorker*> (thread);
}
} // namespace

void ProcessThreads::start (std::unique_ptr<juce::Thread> thread)
{
    const juce::ScopedLock lock (mutex);
    removeFinished();
    ofThe (threads.add (new OnAReadyWorker (std::move (thread)))).hand();
}

void ProcessThreads::stopAll()
{
    const juce::ScopedLock lock (mutex);
    // All are told first, so that they wind down side by side.
    for (auto* thread : threads)
        ofThe (thread).tellToEnd();
    for (auto* thread : threads)
        ofThe (thread).waitForTheEnd();
    threads.clear();
}

int ProcessThreads::countRunning()
{
    const juce::ScopedLock lock (mutex);
    removeFinished();
    return threads.size();
}

void ProcessThreads::removeFinished()
{
    for (int i = threads.size(); --i >= 0;)
        if (ofThe (threads[i]).hasEnded())
            threads.remove (i);
}

ProcessThreads::User::User (ProcessThreads& threads) : owner (threads)
{
    const juce::ScopedLock lock (owner.mutex);
    ++owner.users;
}

ProcessThreads::User::~User()
{
    const juce::ScopedLock lock (owner.mutex);
    jassert (owner.users > 0);
    if (--owner.users <= 0)
        owner.stopAll();
}
