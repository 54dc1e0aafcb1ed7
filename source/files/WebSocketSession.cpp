#include "files/WebSocketSession.h"

#include <algorithm>
#include <string>

#include "files/LocalWebSocketServer.h"

namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace websocket = boost::beast::websocket;

WebSocketSession::WebSocketSession (boost::asio::ip::tcp::socket socket, LocalWebSocketServer& owner)
    : server (owner), ws (std::move (socket))
{
}

WebSocketSession::~WebSocketSession()
{
    server.connectionEnded();
}

void WebSocketSession::run()
{
    // One deadline for the whole handshake: a client that connects and stays
    // silent must not hold one of the few connection slots.
    handshakeDeadline = std::chrono::steady_clock::now() + server.getSettings().handshakeTimeout;
    beast::get_lowest_layer (ws).expires_at (handshakeDeadline);

    request.emplace();
    request->header_limit (maxRequestHeaderBytes);
    request->body_limit (0);
    http::async_read (beast::get_lowest_layer (ws), buffer, *request,
                      [self = shared_from_this()] (const beast::error_code& error, std::size_t)
                      { self->onRequest (error); });
}

void WebSocketSession::drop()
{
    dropped = true;
    beast::get_lowest_layer (ws).close();
}

void WebSocketSession::onRequest (const beast::error_code& error)
{
    if (error)
        return; // silent, timed out, gone or not HTTP: the connection just ends

    // Browsers send the page's origin with every WebSocket handshake; other
    // programs do not. No web page may send clips.
    const auto& req = request->get();
    if (req.find (http::field::origin) != req.end())
    {
        refuse (http::status::forbidden);
        return;
    }

    auto& tcp = beast::get_lowest_layer (ws);
    tcp.expires_never();

    const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds> (
        handshakeDeadline - std::chrono::steady_clock::now());
    websocket::stream_base::timeout timeouts {};
    timeouts.handshake_timeout = std::max (remaining, std::chrono::milliseconds (1));
    timeouts.idle_timeout = websocket::stream_base::none();
    timeouts.keep_alive_pings = false;
    ws.set_option (timeouts);
    ws.read_message_max (server.getSettings().maxMessageBytes);

    // Not an upgrade request: the framing answers it with 400 and fails.
    ws.async_accept (req, [self = shared_from_this()] (const beast::error_code& e) { self->onHandshake (e); });
}

void WebSocketSession::refuse (http::status status)
{
    refusal.result (status);
    refusal.version (request->get().version());
    refusal.keep_alive (false);
    refusal.prepare_payload();

    // Still under the handshake deadline. (The library's default argument
    // for this overload is a literal 0 pointer.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wzero-as-null-pointer-constant"
    http::async_write (beast::get_lowest_layer (ws), refusal,
                       [self = shared_from_this()] (const beast::error_code&, std::size_t)
                       {
                           beast::error_code ignored;
                           beast::get_lowest_layer (self->ws).socket().shutdown (
                               boost::asio::ip::tcp::socket::shutdown_both, ignored);
                       });
#pragma GCC diagnostic pop
}

void WebSocketSession::onHandshake (const beast::error_code& error)
{
    if (error)
        return;

    lastProgress = std::chrono::steady_clock::now();
    buffer.consume (buffer.size());
    if (server.onOpen)
        server.onOpen();
    readNext();
}

void WebSocketSession::readNext()
{
    ws.async_read (buffer, [self = shared_from_this()] (const beast::error_code& error, std::size_t)
                   { self->onRead (error); });
}

void WebSocketSession::onRead (const beast::error_code& error)
{
    // Any failure ends the connection: the client closed it, it broke, or the
    // message was above the limit (the framing has sent the closing frame).
    if (error)
    {
        if (server.onClose)
            server.onClose();
        return;
    }

    lastProgress = std::chrono::steady_clock::now();
    const auto message = beast::buffers_to_string (buffer.data());
    buffer.consume (buffer.size());
    if (buffer.capacity() > keptBufferBytes)
        buffer.shrink_to_fit();

    if (server.onMessage)
        server.onMessage (message);
    readNext();
}
