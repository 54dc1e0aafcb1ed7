#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

// A WebSocket server for programs on this machine only: it listens on the
// IPv4 loopback address, refuses any handshake a web browser makes (those
// carry an Origin header: a page the user visits must not reach it), and only
// ever receives. Each whole message reaches onMessage; a message above the
// size limit closes its connection.
//
// Threads: listen, start and stop belong to one owning thread. All network
// work and every callback run on the server's one thread, so the callbacks
// never run at the same time. stop ends that thread and closes every
// connection before it returns; after it no callback runs. The server's
// thread is a ready worker (ReadyWorkers says why), kept until stop: a server
// started while another thread's module load holds the dynamic linker's lock
// would otherwise wait for it.
class WebSocketSession;

class LocalWebSocketServer
{
public:
    struct Settings
    {
        unsigned short port = 0;             // 0: any free port (see getPort)
        int listenBacklog = 5;
        int maxConnections = 128;            // further clients are closed at once, but see idleTimeout
        std::chrono::milliseconds handshakeTimeout { 3000 };
        // A connection that has completed no handshake or message for this
        // long gives its slot to a new client when every slot is taken, so
        // that silent connections never lock a real client out. A client
        // that is merely quiet keeps its connection while there is room.
        std::chrono::milliseconds idleTimeout { 5000 };
        std::size_t maxMessageBytes = 1u << 20;
    };

    explicit LocalWebSocketServer (const Settings& settings);
    ~LocalWebSocketServer();

    LocalWebSocketServer (const LocalWebSocketServer&) = delete;
    LocalWebSocketServer& operator= (const LocalWebSocketServer&) = delete;

    // Set before start.
    std::function<void()> onOpen;                           // a handshake completed
    std::function<void()> onClose;                          // an opened connection ended
    std::function<void (const std::string&)> onMessage;     // one whole text or binary message

    // Binds and listens; false when the port is taken or cannot be bound.
    bool listen();
    // Hands the server's work to its thread; false unless listening and not
    // yet started.
    bool start();
    // Stops accepting, closes every connection and waits for the thread's
    // work to end. Does nothing when not started; returns within the time a
    // running callback takes to finish.
    void stop();

    // The port listened on (the one chosen by the system for port 0).
    unsigned short getPort() const noexcept { return boundPort; }

    //==== For the connections (server thread) ====================================
    const Settings& getSettings() const noexcept { return settings; }
    void connectionEnded() noexcept { --liveConnections; }

private:
    void acceptNext();
    void onAccepted (const boost::system::error_code& error, boost::asio::ip::tcp::socket socket);
    void run();
    void admit (boost::asio::ip::tcp::socket socket);
    // Drops the connection that has been silent longest, when it has been
    // silent for the idle timeout; false when none has.
    bool dropLongestSilent();

    const Settings settings;
    std::unique_ptr<boost::asio::io_context> io;
    std::unique_ptr<boost::asio::ip::tcp::acceptor> acceptor;
    // Paces accepting again after a failed accept (out of descriptors), so
    // that the thread never spins.
    std::unique_ptr<boost::asio::steady_timer> retryTimer;
    // Ready once the server's thread is done with it.
    std::future<void> running;
    unsigned short boundPort = 0;
    int liveConnections = 0; // server thread only (and stop, once the thread is gone)
    std::vector<std::weak_ptr<WebSocketSession>> sessions; // the same
};
