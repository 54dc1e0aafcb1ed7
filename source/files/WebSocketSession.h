#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

class LocalWebSocketServer;

// One client of a LocalWebSocketServer, from its HTTP upgrade request to the
// end of its connection. It lives while one of its operations is pending
// (each holds a shared pointer to it) and runs on the server's thread only.
// It reads and never sends a message; the framing's own replies (the
// handshake's answer, pongs, the closing frame) are all that goes back.
class WebSocketSession : public std::enable_shared_from_this<WebSocketSession>
{
public:
    WebSocketSession (boost::asio::ip::tcp::socket socket, LocalWebSocketServer& server);
    ~WebSocketSession();

    WebSocketSession (const WebSocketSession&) = delete;
    WebSocketSession& operator= (const WebSocketSession&) = delete;

    // Starts reading the upgrade request; the handshake must be over within
    // the server's handshake timeout.
    void run();

    // When it last completed a step: its connection, its handshake or a message.
    std::chrono::steady_clock::time_point getLastProgress() const noexcept { return lastProgress; }
    // Whether it still holds its connection (not yet dropped).
    bool isOpen() const noexcept { return ! dropped; }
    // Ends the connection at once, whatever it was doing.
    void drop();

private:
    using Request = boost::beast::http::request_parser<boost::beast::http::empty_body>;

    void onRequest (const boost::beast::error_code& error);
    void refuse (boost::beast::http::status status);
    void onHandshake (const boost::beast::error_code& error);
    void readNext();
    void onRead (const boost::beast::error_code& error);

    // An upgrade request is a few hundred bytes; a longer header is no client of ours.
    static constexpr std::uint32_t maxRequestHeaderBytes = 8192;
    // A buffer grown by a large message is given back above this size.
    static constexpr std::size_t keptBufferBytes = 64 * 1024;

    LocalWebSocketServer& server;
    boost::beast::websocket::stream<boost::beast::tcp_stream> ws;
    boost::beast::flat_buffer buffer;
    std::optional<Request> request;
    boost::beast::http::response<boost::beast::http::empty_body> refusal;
    std::chrono::steady_clock::time_point handshakeDeadline;
    std::chrono::steady_clock::time_point lastProgress = std::chrono::steady_clock::now();
    bool dropped = false;
};
