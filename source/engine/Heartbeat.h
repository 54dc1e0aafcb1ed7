#pragma once

#include <memory>

#include <juce_core/juce_core.h>

#include "platform/ProcessThreads.h"

// The one usage report of a processor instance: some seconds after the
// instance is made, a background thread posts the anonymous session id, the
// program version, the system and the host's name to the maker's service. It
// never retries and never reports a failure. The host's name is handed in:
// only the plug-in's wrapper knows which host loaded it.
//
// The threads belong to a process-wide owner rather than being detached
// (ProcessThreads says why): the last processor to go ends them and waits.
class Heartbeat
{
public:
    static constexpr int defaultDelayMs = 10000;
    static constexpr int connectionTimeoutMs = 5000;
    // What is taken of the service's answer, which nobody reads.
    static constexpr size_t maxReplyBytes = 1024;

    // The request body, one line of JSON with its keys in a fixed order.
    static juce::String makeBody (const juce::String& sessionId, const juce::String& hostDescription);

    // Report threads that have not finished yet.
    static int countRunning();

    // One processor instance's report. Making it starts the report, with
    // copies of the session id and the service's base URL taken now (an
    // empty base URL means no service, and nothing is sent), and counts the
    // instance as a user of the reports; when the last user is destroyed,
    // waiting reports stop and those in flight are cancelled, and it returns
    // once every report thread has ended, so none outlives the last instance.
    class InstanceReport
    {
    public:
        InstanceReport (const juce::String& sessionId, const juce::String& baseUrl,
                        const juce::String& hostDescription, int delayMs = defaultDelayMs);
        ~InstanceReport();

    private:
        std::unique_ptr<ProcessThreads::User> user;
        JUCE_DECLARE_NON_COPYABLE (InstanceReport)
    };
};
