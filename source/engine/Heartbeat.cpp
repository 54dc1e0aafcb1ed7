#include "engine/Heartbeat.h"

#include "platform/ServiceEndpoint.h"
#include "engine/ProductVersion.h"

namespace
{
class HeartbeatThread : public juce::Thread
{
public:
    HeartbeatThread (juce::String id, juce::String url, juce::String host, int delay)
        : Thread ("Noctavelle heartbeat"), sessionId (std::move (id)), baseUrl (std::move (url)),
          hostDescription (std::move (host)), delayMs (delay) {}

    void run() override
    {
        if (wait (delayMs) || threadShouldExit())
            return;
        Heartbeat::send (sessionId, baseUrl, hostDescription);
    }

private:
    juce::String sessionId;
    juce::String baseUrl;
    juce::String hostDescription;
    int delayMs;
};

// Owns every report thread of the process. Its users are the processor
// instances alive; when the last one goes the threads are ended and joined.
// This is not left to the destructor: at exit the framework's statics, which a
// report in flight uses, may be gone already.
class HeartbeatThreads
{
public:
    void start (const juce::String& sessionId, const juce::String& baseUrl, const juce::String& hostDescription,
                int delayMs)
    {
        if (baseUrl.isEmpty())
            return;

        const juce::ScopedLock lock (mutex);
        removeFinished();
        auto* thread = threads.add (new HeartbeatThread (sessionId, baseUrl, hostDescription, delayMs));
        thread->startThread();
    }

    void addUser()
    {
        const juce::ScopedLock lock (mutex);
        ++users;
    }

    void removeUser()
    {
        const juce::ScopedLock lock (mutex);
        jassert (users > 0);
        if (--users <= 0)
            stopAll();
    }

    void stopAll()
    {
        const juce::ScopedLock lock (mutex);
        for (auto* thread : threads)
            thread->signalThreadShouldExit();
        // A report in flight gives up by itself: connecting, and then a
        // stalled transfer, are each cut off after the connection timeout.
        for (auto* thread : threads)
            thread->stopThread (2 * Heartbeat::connectionTimeoutMs);
        threads.clear();
    }

    int countRunning()
    {
        const juce::ScopedLock lock (mutex);
        removeFinished();
        return threads.size();
    }

private:
    void removeFinished()
    {
        for (int i = threads.size(); --i >= 0;)
            if (! threads[i]->isThreadRunning())
                threads.remove (i);
    }

    juce::CriticalSection mutex;
    juce::OwnedArray<HeartbeatThread> threads;
    int users = 0;
};

HeartbeatThreads& heartbeatThreads()
{
    static HeartbeatThreads threads;
    return threads;
}
} // namespace

void Heartbeat::start (const juce::String& sessionId, const juce::String& baseUrl,
                       const juce::String& hostDescription, int delayMs)
{
    heartbeatThreads().start (sessionId, baseUrl, hostDescription, delayMs);
}

void Heartbeat::stopAll()
{
    heartbeatThreads().stopAll();
}

int Heartbeat::countRunning()
{
    return heartbeatThreads().countRunning();
}

Heartbeat::InstanceReport::InstanceReport (const juce::String& sessionId, const juce::String& baseUrl,
                                           const juce::String& hostDescription, int delayMs)
{
    auto& threads = heartbeatThreads();
    threads.addUser();
    threads.start (sessionId, baseUrl, hostDescription, delayMs);
}

Heartbeat::InstanceReport::~InstanceReport()
{
    heartbeatThreads().removeUser();
}

juce::String Heartbeat::makeBody (const juce::String& sessionId, const juce::String& hostDescription)
{
    auto* object = new juce::DynamicObject();
    object->setProperty ("session_id", sessionId);
    object->setProperty ("version", productVersionText);
    object->setProperty ("os", "Linux");
    object->setProperty ("daw", hostDescription);
    return juce::JSON::toString (juce::var (object), true);
}

void Heartbeat::send (const juce::String& sessionId, const juce::String& baseUrl,
                      const juce::String& hostDescription)
{
    if (baseUrl.isEmpty())
        return;

    const auto body = makeBody (sessionId, hostDescription);
    const auto url = ServiceEndpoint::makeUrl (baseUrl, "/api/heartbeat").withPOSTData (body);
    const auto options = juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inPostData)
                             .withExtraHeaders ("Content-Type: application/json")
                             .withConnectionTimeoutMs (connectionTimeoutMs);

    // Fire and forget: the answer is neither read nor judged.
    auto stream = url.createInputStream (options);
    juce::ignoreUnused (stream);
}
