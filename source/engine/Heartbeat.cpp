#include "engine/Heartbeat.h"

#include "platform/ProcessThreads.h"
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

ProcessThreads& heartbeatThreads()
{
    // A report in flight gives up by itself: connecting, and then a stalled
    // transfer, are each cut off after the connection timeout.
    static ProcessThreads threads (2 * Heartbeat::connectionTimeoutMs);
    return threads;
}
} // namespace

void Heartbeat::start (const juce::String& sessionId, const juce::String& baseUrl,
                       const juce::String& hostDescription, int delayMs)
{
    if (baseUrl.isNotEmpty())
        heartbeatThreads().start (std::make_unique<HeartbeatThread> (sessionId, baseUrl, hostDescription, delayMs));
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
    : user (std::make_unique<ProcessThreads::User> (heartbeatThreads()))
{
    start (sessionId, baseUrl, hostDescription, delayMs);
}

Heartbeat::InstanceReport::~InstanceReport() = default;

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
