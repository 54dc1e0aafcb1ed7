#pragma once

#include <thread>

#include <juce_core/juce_core.h>

// Accepts one connection, reads the request and never answers until it is
// destroyed: a service that hangs.
class SilentHttpServer
{
public:
    SilentHttpServer()
    {
        listener.createListener (0, "127.0.0.1");
        worker = std::thread ([this] {
            std::unique_ptr<juce::StreamingSocket> client (listener.waitForNextConnection());
            if (client == nullptr)
                return;
            char buffer[4096];
            if (client->waitUntilReady (true, 5000) == 1)
                client->read (buffer, (int) sizeof (buffer), false);
            accepted.signal();
            release.wait (20000);
        });
    }

    ~SilentHttpServer()
    {
        release.signal();
        listener.close();
        worker.join();
    }

    juce::String getBaseUrl() const { return "http://127.0.0.1:" + juce::String (listener.getBoundPort()); }
    bool waitForRequest (int timeoutMs) { return accepted.wait (timeoutMs); }

private:
    juce::StreamingSocket listener;
    juce::WaitableEvent accepted, release;
    std::thread worker;
};
