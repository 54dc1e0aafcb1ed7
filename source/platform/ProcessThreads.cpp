#include "platform/ProcessThreads.h"

void ProcessThreads::start (std::unique_ptr<juce::Thread> thread)
{
    const juce::ScopedLock lock (mutex);
    removeFinished();
    threads.add (thread.release())->startThread();
}

void ProcessThreads::stopAll()
{
    const juce::ScopedLock lock (mutex);
    // All are told first, so that they wind down side by side.
    for (auto* thread : threads)
    {
        thread->signalThreadShouldExit();
        thread->notify(); // wakes one still waiting to start
    }
    for (auto* thread : threads)
        thread->waitForThreadToExit (-1);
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
        if (! threads[i]->isThreadRunning())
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
