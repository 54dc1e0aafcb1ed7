/*
 * Gives each test a WebSocket client whose calls all follow one pattern. Each call sets a deadline
 * on the TCP layer, starts one asynchronous operation whose handler writes a result and a `done`
 * flag living on the caller's stack, then pumps the client's own io_context through runUntil. The
 * stream's deadline normally ends a stuck operation with a timeout error. runUntil's own, slightly
 * longer limit is the backstop. After each call the deadline is cleared again, so it cannot cut
 * short the next call.
 */
#include "support/WebSocketTestClient.h"

#include <functional>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/http.hpp>

namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;

WebSocketTestClient::WebSocketTestClient() : ws (io) {}

WebSocketTestClient::~WebSocketTestClient()
{
    beast::error_code ignored;
    beast::get_lowest_layer (ws).socket().close (ignored);
}

bool WebSocketTestClient::runUntil (const bool& done, Duration limit)
{
    // A context that has run out of work stays stopped until restarted, and each call follows
    // another that drained it.
    io.restart();
    const auto end = std::chrono::steady_clock::now() + limit;
    // Callers pass the stream's deadline plus a margin, so normally the stream's timeout ends the
    // operation and this loop only notices `done`.
    while (! done && std::chrono::steady_clock::now() < end)
        io.run_one_for (std::chrono::milliseconds (20));
    if (done)
        return true;

    // The handlers refer to the caller's locals: abort the operation and let
    // them run before the caller returns.
    beast::error_code ignored;
    beast::get_lowest_layer (ws).socket().close (ignored);
    // Closing the socket makes the pending handler complete with an abort error, which sets
    // `done`; only then may the caller's locals go away.
    while (! done)
        io.run_one_for (std::chrono::milliseconds (20));
    return false;
}

bool WebSocketTestClient::connect (unsigned short port, const std::string& origin, Duration limit)
{
    if (! origin.empty())
        ws.set_option (websocket::stream_base::decorator ([origin] (websocket::request_type& request)
                                                           { request.set (http::field::origin, origin); }));

    bool done = false;
    beast::error_code result;
    auto& tcpStream = beast::get_lowest_layer (ws);
    // The deadline is not reset between connect and handshake, so it bounds both together.
    tcpStream.expires_after (limit);
    tcpStream.async_connect (tcp::endpoint (boost::asio::ip::address_v4::loopback(), port),
                             [&, port] (const beast::error_code& error)
                             {
                                 if (error)
                                 {
                                     result = error;
                                     done = true;
                                     return;
                                 }
                                 // The handshake sends the Host field as the loopback address and
                                 // port, and asks for the path "/".
                                 ws.async_handshake ("127.0.0.1:" + std::to_string (port), "/",
                                                     [&] (const beast::error_code& e)
                                                     {
                                                         result = e;
                                                         done = true;
                                                     });
                             });
    const bool finished = runUntil (done, limit + Duration (500));
    // Clearing the deadline keeps it from ending a later read or write on the same stream.
    tcpStream.expires_never();
    return finished && ! result;
}

bool WebSocketTestClient::send (const std::string& text, Duration limit)
{
    bool done = false;
    beast::error_code result;
    // Marks outgoing frames as text rather than binary.
    ws.text (true);
    beast::get_lowest_layer (ws).expires_after (limit);
    ws.async_write (boost::asio::buffer (text), [&] (const beast::error_code& error, std::size_t)
                    {
                        result = error;
                        done = true;
                    });
    const bool finished = runUntil (done, limit + Duration (500));
    beast::get_lowest_layer (ws).expires_never();
    return finished && ! result;
}

WebSocketTestClient::ReadResult WebSocketTestClient::readFor (Duration limit)
{
    ReadResult read;
    bool done = false;
    beast::flat_buffer buffer;
    beast::get_lowest_layer (ws).expires_after (limit);

    // Re-arms itself after every message, so reading goes on until an error ends it. The buffer is
    // emptied each time, so `bytes` counts one message only.
    std::function<void()> readOne = [&]
    {
        ws.async_read (buffer, [&] (const beast::error_code& error, std::size_t bytes)
                       {
                           if (error)
                           {
                               // Only the stream's own deadline counts as timedOut. A close frame
                               // from the server, or a broken connection, counts as closed.
                               read.end = error == beast::error::timeout ? ReadEnd::timedOut : ReadEnd::closed;
                               done = true;
                               return;
                           }
                           read.messageBytes += bytes;
                           ++read.messages;
                           buffer.consume (buffer.size());
                           readOne();
                       });
    };
    readOne();
    // The result is not needed: when the backstop fires instead, `end` keeps its default of
    // timedOut.
    runUntil (done, limit + Duration (1000));
    return read;
}

void WebSocketTestClient::close (Duration limit)
{
    bool done = false;
    beast::get_lowest_layer (ws).expires_after (limit);
    // Any error, including a server that never answers the closing frame, just ends the wait.
    ws.async_close (websocket::close_code::normal, [&] (const beast::error_code&) { done = true; });
    runUntil (done, limit + Duration (500));
}

// Uses its own context and a bare socket, not the WebSocket stream. A failed connect returns zero.
WebSocketTestClient::Duration WebSocketTestClient::timeUntilServerCloses (unsigned short port, Duration limit)
{
    boost::asio::io_context io;
    tcp::socket socket (io);
    beast::error_code error;
    socket.connect (tcp::endpoint (boost::asio::ip::address_v4::loopback(), port), error);
    if (error)
        return Duration (0);

    const auto start = std::chrono::steady_clock::now();
    bool done = false;
    char byte = 0;
    std::function<void()> readOne = [&]
    {
        // Reads one byte at a time and discards it. The end of stream, when the server closes, is
        // the error that ends the loop.
        socket.async_read_some (boost::asio::buffer (&byte, 1), [&] (const beast::error_code& e, std::size_t)
                                {
                                    if (e)
                                        done = true;
                                    else
                                        readOne();
                                });
    };
    readOne();
    const auto end = start + limit;
    while (! done && std::chrono::steady_clock::now() < end)
        io.run_one_for (std::chrono::milliseconds (20));
    // Elapsed time is taken before the close, so a server that never closes gives about `limit`.
    const auto elapsed = std::chrono::steady_clock::now() - start;
    socket.close (error);
    // As in runUntil, the handler refers to locals and must complete before returning.
    while (! done)
        io.run_one_for (std::chrono::milliseconds (20));
    return std::chrono::duration_cast<Duration> (elapsed);
}
