#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <juce_core/juce_core.h>

#include "engine/NoteData.h"

class LocalWebSocketServer;

// Lets another program on this machine send a short MIDI clip to audition in
// the sketch: a WebSocket server on the loopback address that decodes each
// "AUDITION_UPDATE" message (see AuditionClipDecoder) and hands the clip to
// onNotes. Nothing is ever sent back.
//
// Threads: start and stop belong to the owner's thread. onNotes and the
// connection count run on the server's thread; stop joins that thread, so
// once stop has returned onNotes is not called any more and may be cleared.
class AuditionServer
{
public:
    static constexpr unsigned short defaultPort = 9878;
    static constexpr int listenBacklog = 5;
    static constexpr int maxConnections = 128;
    static constexpr int handshakeTimeoutMs = 3000;
    // When every slot is taken, the connection silent longest gives its slot
    // to a new client once it has sent nothing for this long.
    static constexpr int idleTimeoutMs = 5000;

    AuditionServer();
    ~AuditionServer();

    AuditionServer (const AuditionServer&) = delete;
    AuditionServer& operator= (const AuditionServer&) = delete;

    // Where decoded clips go; called on the server's thread.
    std::function<void (std::vector<NoteData>, const juce::String&)> onNotes;
    std::unique_ptr<LocalWebSocketServer> server;
    std::atomic<int> clientCount { 0 };        // open connections, never below 0
    std::atomic<bool> enabled { false };       // clips are decoded only while set
    unsigned short port = defaultPort;         // read by start; 0 takes any free port

    // Listens and starts; true when running (also when it already ran).
    // False when the port is taken, e.g. by another instance of the program:
    // that one then simply has no audition server.
    bool start();
    // Stops accepting, closes every connection and joins the server's thread.
    void stop();

    bool isRunning() const noexcept { return server != nullptr; }
    // The port listened on, 0 when not running.
    unsigned short getListeningPort() const noexcept;

    //==== The server's callbacks (server thread) ================================
    void connectionOpened() noexcept;
    void connectionClosed() noexcept;
    void messageReceived (const std::string& text);
};
