#pragma once

#include <atomic>
#include <list>
#include <string>
#include <thread>

#include <sys/socket.h>

#include <juce_core/juce_core.h>

// A service on 127.0.0.1 that answers every request with 200 and then never
// stops sending: a synth list of records without end (a valid reply as far
// as it goes), as fast as the client takes it, until the client lets go or
// the server is destroyed, or one piece of 16 KiB every `pauseMs`. It counts
// what it sent.
class EndlessHttpServer
{
public:
    explicit EndlessHttpServer (int pauseMs = 0) : pause (pauseMs)
    {
        listener.createListener (0, "127.0.0.1");
        acceptor = std::thread ([this] {
            while (! stopping.load())
            {
                auto* client = listener.waitForNextConnection();
                if (client == nullptr)
                    return;
                const juce::ScopedLock hold (lock);
                senders.emplace_back ([this, client] { serve (std::unique_ptr<juce::StreamingSocket> (client)); });
            }
        });
    }

    ~EndlessHttpServer()
    {
        stopping.store (true);
        listener.close();
        acceptor.join();
        const juce::ScopedLock hold (lock);
        for (auto& sender : senders)
            sender.join();
    }

    juce::String getBaseUrl() const { return "http://127.0.0.1:" + juce::String (listener.getBoundPort()); }

    // Waits until a client has been sent at least `bytes`.
    bool waitForBytesSent (size_t bytes, int timeoutMs) const
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (sent.load() < bytes)
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;
            juce::Thread::sleep (2);
        }
        return true;
    }

    size_t bytesSent() const { return sent.load(); }
    int connections() const { return accepted.load(); }

private:
    void serve (std::unique_ptr<juce::StreamingSocket> client)
    {
        ++accepted;
        char request[4096];
        if (client->waitUntilReady (true, 5000) == 1)
            client->read (request, (int) sizeof (request), false);

        std::string chunk = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n\r\n[";
        for (int record = 0; ! stopping.load(); ++record)
        {
            chunk += "{\"name\":\"Synth " + std::to_string (record) + "\",\"tier\":\"verified\",\"notes\":\"n\"},";
            if (chunk.size() < 16384)
                continue;
            // Waits for room a little at a time, so the server's end is never held up.
            for (size_t done = 0; done < chunk.size();)
            {
                if (stopping.load())
                    return;
                if (client->waitUntilReady (false, 20) != 1)
                    continue;
                const auto n = ::send (client->getRawSocketHandle(), chunk.data() + done, chunk.size() - done,
                                       MSG_NOSIGNAL | MSG_DONTWAIT);
                if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
                    return; // the client let go
                if (n > 0)
                {
                    done += (size_t) n;
                    sent += (size_t) n;
                }
            }
            chunk.clear();
            if (pause > 0)
                std::this_thread::sleep_for (std::chrono::milliseconds (pause));
        }
    }

    const int pause;
    juce::StreamingSocket listener;
    std::thread acceptor;
    juce::CriticalSection lock;
    std::list<std::thread> senders;
    std::atomic<bool> stopping { false };
    std::atomic<size_t> sent { 0 };
    std::atomic<int> accepted { 0 };
};
