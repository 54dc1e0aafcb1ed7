/*
 * Sends one delayed usage report per processor instance from a background thread held by a
 * process-wide ProcessThreads owner. InstanceReport registers the instance as a user of that
 * owner. When a base URL is given, it also starts a HeartbeatThread. That thread waits delayMs,
 * then performs a single request carrying the JSON from makeBody. If the wait is cut short or the
 * thread is asked to exit, nothing is sent.
 */
#include "engine/Heartbeat.h"

#include "platform/ProcessThreads.h"
#include "platform/ServiceEndpoint.h"
#include "platform/ServiceRequest.h"
#include "engine/ProductVersion.h"

namespace
{
ServiceRequest::Options reportOptions (const juce::String& sessionId, const juce::String& hostDescription)
{
    // The answer is neither read nor judged; a few bytes of it are taken
    // only so the service sees the exchange end normally.
    return { Heartbeat::maxReplyBytes, Heartbeat::connectionTimeoutMs, 2 * Heartbeat::connectionTimeoutMs,
             Heartbeat::makeBody (sessionId, hostDescription) };
}

juce::URL reportUrl (const juce::String& baseUrl)
{
    return baseUrl.isEmpty() ? juce::URL() : ServiceEndpoint::makeUrl (baseUrl, "/api/heartbeat");
}

class HeartbeatThread : public ServiceRequestThread
{
public:
    HeartbeatThread (const juce::String& id, const juce::String& baseUrl, const juce::String& host, int delay)
        : ServiceRequestThread ("Noctavelle heartbeat", reportUrl (baseUrl), reportOptions (id, host)), delayMs (delay)
    {
    }

    void run() override
    {
        // wait returns true when the thread is woken before the delay runs out; that or an exit
        // request skips the report.
        if (wait (delayMs) || threadShouldExit())
            return;
        request.perform();
    }

private:
    int delayMs;
};

ProcessThreads& heartbeatThreads()
{
    // A function-local static, built on first use and shared by every instance in the process.
    static ProcessThreads threads;
    return threads;
}
} // namespace

int Heartbeat::countRunning()
{
    return heartbeatThreads().countRunning();
}

Heartbeat::InstanceReport::InstanceReport (const juce::String& sessionId, const juce::String& baseUrl,
                                           const juce::String& hostDescription, int delayMs)
    : user (std::make_unique<ProcessThreads::User> (heartbeatThreads()))
{
    if (baseUrl.isNotEmpty())
        heartbeatThreads().start (std::make_unique<HeartbeatThread> (sessionId, baseUrl, hostDescription, delayMs));
}

// Destroying user is what ends and waits for report threads when this is the last instance.
Heartbeat::InstanceReport::~InstanceReport() = default;

juce::String Heartbeat::makeBody (const juce::String& sessionId, const juce::String& hostDescription)
{
    // The var takes ownership of the reference-counted object, so no delete is needed.
    auto* object = new juce::DynamicObject();
    object->setProperty ("session_id", sessionId);
    object->setProperty ("version", productVersionText);
    object->setProperty ("os", "Linux");
    object->setProperty ("daw", hostDescription);
    // The true argument writes all on one line; the keys come out in the order they were set.
    return juce::JSON::toString (juce::var (object), true);
}
