#include "files/LocalWebSocketServer.h"

#include <algorithm>

#include <fcntl.h>

#include "files/WebSocketSession.h"
#include "platform/ReadyWorkers.h"

namespace asio = boost::asio;
using tcp = boost::asio::ip::tcp;

namespace
{
// A program started from here must not inherit the port or a client.
void closeOnExec (int descriptor) noexcept
{
    if (descriptor >= 0)
        ::fcntl (descriptor, F_SETFD, ::fcntl (descriptor, F_GETFD) | FD_CLOEXEC);
}

constexpr std::chrono::milliseconds acceptRetryDelay { 100 };
} // namespace

LocalWebSocketServer::LocalWebSocketServer (const Settings& s) : settings (s) {}

LocalWebSocketServer::~LocalWebSocketServer()
{
    stop();
}

bool LocalWebSocketServer::listen()
{
    if (io != nullptr)
        return false;

    io = std::make_unique<asio::io_context> (1);
    acceptor = std::make_unique<tcp::acceptor> (*io);

    boost::system::error_code error;
    const tcp::endpoint endpoint (asio::ip::address_v4::loopback(), settings.port);
    acceptor->open (endpoint.protocol(), error);
    if (! error)
    {
        closeOnExec (acceptor->native_handle());
        // Lets a restarted program take its port back from connections
        // still winding down; a port that is listened on stays refused.
        acceptor->set_option (tcp::acceptor::reuse_address (true), error);
    }
    if (! error)
        acceptor->bind (endpoint, error);
    if (! error)
        acceptor->listen (settings.listenBacklog, error);
    if (! error)
        boundPort = acceptor->local_endpoint (error).port();

    if (error)
    {
        acceptor.reset();
        io.reset();
        return false;
    }

    retryTimer = std::make_unique<asio::steady_timer> (*io);
    return true;
}

bool LocalWebSocketServer::start()
{
    if (acceptor == nullptr || running.valid())
        return false;

    acceptNext();
    auto ended = std::make_shared<std::promise<void>>();
    running = ended->get_future();
    readyworkers::run ("Clip server", [this, ended] {
        run();
        ended->set_value();
    });
    return true;
}

void LocalWebSocketServer::stop()
{
    if (io == nullptr)
        return;

    // Ends the thread after the handler it runs, if any; nothing waits on a client.
    io->stop();
    if (running.valid())
        running.get();

    // Destroying the context destroys the connections' pending operations and
    // with them the connections, which close their sockets.
    retryTimer.reset();
    acceptor.reset();
    io.reset();
    sessions.clear();
    boundPort = 0;
}

void LocalWebSocketServer::run()
{
    // A callback that throws must not take the program down with this thread.
    for (;;)
    {
        try
        {
            io->run();
            return;
        }
        catch (...)
        {
        }
    }
}

void LocalWebSocketServer::acceptNext()
{
    acceptor->async_accept (*io, [this] (const boost::system::error_code& error, tcp::socket socket)
                            { onAccepted (error, std::move (socket)); });
}

void LocalWebSocketServer::onAccepted (const boost::system::error_code& error, tcp::socket socket)
{
    if (error == asio::error::operation_aborted)
        return;

    if (error)
    {
        // Out of descriptors, say: try again a little later instead of at once.
        retryTimer->expires_after (acceptRetryDelay);
        retryTimer->async_wait ([this] (const boost::system::error_code& e)
                                {
                                    if (! e)
                                        acceptNext();
                                });
        return;
    }

    closeOnExec (socket.native_handle());
    if (liveConnections < settings.maxConnections || dropLongestSilent())
    {
        admit (std::move (socket));
    }
    else
    {
        boost::system::error_code ignored;
        socket.close (ignored); // refused: the client sees its connection closed
    }
    acceptNext();
}

void LocalWebSocketServer::admit (tcp::socket socket)
{
    ++liveConnections;
    auto session = std::make_shared<WebSocketSession> (std::move (socket), *this);
    sessions.erase (std::remove_if (sessions.begin(), sessions.end(), [] (const auto& s) { return s.expired(); }),
                    sessions.end());
    sessions.push_back (session);
    session->run();
}

bool LocalWebSocketServer::dropLongestSilent()
{
    const auto silentSince = std::chrono::steady_clock::now() - settings.idleTimeout;
    std::shared_ptr<WebSocketSession> longest;
    for (const auto& weak : sessions)
        if (auto session = weak.lock(); session != nullptr && session->isOpen()
                                        && session->getLastProgress() <= silentSince
                                        && (longest == nullptr || session->getLastProgress() < longest->getLastProgress()))
            longest = std::move (session);

    if (longest == nullptr)
        return false;
    // Its pending read ends at once and with it the connection; the slot is
    // counted free when it has gone, a moment after the new one is in.
    longest->drop();
    return true;
}
