#include "files/AuditionServer.h"

#include "files/AuditionClipDecoder.h"
#include "files/LocalWebSocketServer.h"

AuditionServer::AuditionServer() = default;

AuditionServer::~AuditionServer()
{
    stop();
}

bool AuditionServer::start()
{
    if (server != nullptr)
        return true;

    LocalWebSocketServer::Settings settings;
    settings.port = port;
    settings.listenBacklog = listenBacklog;
    settings.maxConnections = maxConnections;
    settings.handshakeTimeout = std::chrono::milliseconds (handshakeTimeoutMs);
    settings.idleTimeout = std::chrono::milliseconds (idleTimeoutMs);
    settings.maxMessageBytes = AuditionClipDecoder::maxMessageBytes;

    auto created = std::make_unique<LocalWebSocketServer> (settings);
    created->onOpen = [this] { connectionOpened(); };
    created->onClose = [this] { connectionClosed(); };
    created->onMessage = [this] (const std::string& text) { messageReceived (text); };

    if (! created->listen())
        return false;

    // Only programs on this machine that are no web page can reach the
    // server, so clips are taken from the start.
    enabled.store (true);
    created->start();
    server = std::move (created);
    return true;
}

void AuditionServer::stop()
{
    if (server == nullptr)
        return;

    server->stop();
    server.reset();
    clientCount.store (0);
}

unsigned short AuditionServer::getListeningPort() const noexcept
{
    return server != nullptr ? server->getPort() : 0;
}

void AuditionServer::connectionOpened() noexcept
{
    ++clientCount;
}

void AuditionServer::connectionClosed() noexcept
{
    // A close without its open (never seen, but cheap to survive) must not
    // drive the count below zero.
    if (clientCount.fetch_sub (1) <= 0)
        clientCount.store (0);
}

void AuditionServer::messageReceived (const std::string& text)
{
    if (! enabled.load())
        return;

    auto clip = AuditionClipDecoder::decodeMessage (text);
    if (clip.has_value() && onNotes)
        onNotes (std::move (clip->notes), clip->name);
}
