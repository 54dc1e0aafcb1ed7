#pragma once

#include <juce_core/juce_core.h>

// A small HTTP/1.1 server on 127.0.0.1 for tests of the web-service clients.
// It records every request and answers each with the configured reply.
class LocalHttpServer : private juce::Thread
{
public:
    struct Request
    {
        juce::String method, path, body;
        juce::StringPairArray headers; // names in lower case
    };

    LocalHttpServer();
    ~LocalHttpServer() override;

    int getPort() const noexcept { return port; }
    juce::String getBaseUrl() const { return "http://127.0.0.1:" + juce::String (port); }

    void setReply (int status, const juce::String& body);
    // A request for `path` is answered with `status` and a Location header
    // of `location` instead.
    void setRedirect (const juce::String& path, int status, const juce::String& location);

    // Waits until `count` requests have arrived; false on time-out.
    bool waitForRequests (int count, int timeoutMs);
    juce::Array<Request> getRequests() const;

private:
    void run() override;
    void serve (juce::StreamingSocket& client);

    juce::StreamingSocket listener;
    int port = 0;
    mutable juce::CriticalSection lock;
    juce::Array<Request> requests;
    int replyStatus = 200;
    juce::String replyBody { "{}" };
    juce::StringPairArray redirects; // path -> "status location"
    juce::WaitableEvent requestArrived;
};
