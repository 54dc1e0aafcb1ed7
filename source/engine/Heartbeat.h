#pragma once

#include <juce_core/juce_core.h>

// The one usage report of a processor instance: some seconds after the
// instance is made, a background thread posts the anonymous session id, the
// program version, the system and the host's name to the maker's service. It
// never retries and never reports a failure.
//
// The threads belong to a process-wide owner rather than being detached: a
// host that scans plug-ins creates an instance and unloads the module within
// seconds, and a detached thread waking up in unloaded code would crash it.
class Heartbeat
{
public:
    static constexpr int defaultDelayMs = 10000;
    static constexpr int connectionTimeoutMs = 5000;

    // Starts one report with copies of the session id and the service's base
    // URL taken now; an empty base URL means no service, and nothing is sent.
    static void start (const juce::String& sessionId, const juce::String& baseUrl,
                       int delayMs = defaultDelayMs);

    // The request body, one line of JSON with its keys in a fixed order.
    static juce::String makeBody (const juce::String& sessionId, const juce::String& hostDescription);

    // The host's name as the framework detects it; "Unknown DAW" otherwise.
    static juce::String describeHost();

    // Sends one report now, on the calling thread.
    static void send (const juce::String& sessionId, const juce::String& baseUrl);

    // Stops waiting reports and waits for those in flight (at most the
    // connection timeout). Runs by itself when the module is unloaded.
    static void stopAll();
};
