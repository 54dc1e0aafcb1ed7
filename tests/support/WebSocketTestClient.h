#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include <boost/asio/io_context.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

// A WebSocket client as another program on the machine would use it, for the
// tests of the audition server. Every call runs the client's own I/O until it
// is done or its time is up, so a test never hangs on the server.
class WebSocketTestClient
{
public:
    using Duration = std::chrono::milliseconds;

    enum class ReadEnd
    {
        timedOut,   // the connection stayed open and silent
        closed      // the server closed it (or it broke)
    };

    struct ReadResult
    {
        ReadEnd end = ReadEnd::timedOut;
        std::size_t messageBytes = 0;   // bytes of every message received
        int messages = 0;
    };

    WebSocketTestClient();
    ~WebSocketTestClient();

    // Connects to 127.0.0.1 and completes the handshake; false when the
    // server refuses or closes. A non-empty origin is sent as a browser would.
    bool connect (unsigned short port, const std::string& origin = {}, Duration limit = Duration (3000));
    // Sends one whole text message; false when the connection failed.
    bool send (const std::string& text, Duration limit = Duration (5000));
    // Reads messages until the connection ends or the time is up.
    ReadResult readFor (Duration limit);
    // Closes the connection with a closing handshake.
    void close (Duration limit = Duration (2000));

    bool isOpen() const { return ws.is_open(); }

    // Opens a plain TCP connection, sends nothing and returns how long the
    // server keeps it open (the limit when it never closes it).
    static Duration timeUntilServerCloses (unsigned short port, Duration limit);

private:
    bool runUntil (const bool& done, Duration limit);

    boost::asio::io_context io;
    boost::beast::websocket::stream<boost::beast::tcp_stream> ws;
};
