#pragma once

#include <thread>

#include <juce_core/juce_core.h>

// Accepts one connection, reads the request and keeps silent: a service
// that hangs, never answering until it is destroyed, or a slow one, which
// answers with an empty 200 after `answerAfterMs`.
class SilentHttpServer
{
public:
    static constexpr int never = -1;

    explicit SilentHttpServer (int answerAfterMs = never)
    {
        listener.createListener (0, "127.0.0.1");
        worker = std::thread ([this, answerAfterMs] {
            std::unique_ptr<juce::StreamingSocket> client (listener.waitForNextConnection());
            if (client == nullptr)
                return;
            char buffer[4096];
            if (client->waitUntilReady (true, 5000) == 1)
                client->read (buffer, (int) sizeof (buffer), false);
            accepted.signal();
            if (release.wait (answerAfterMs == never ? 20000 : answerAfterMs) || answerAfterMs == never)
                return;
            const juce::String reply ("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            client->write (reply.toRawUTF8(), (int) reply.getNumBytesAsUTF8());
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
