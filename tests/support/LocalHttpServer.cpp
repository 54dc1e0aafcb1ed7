/*
 * A background thread takes one loopback connection at a time: it reads the request line, the
 * headers and a body of content-length bytes, records the request, and writes the configured reply
 * (or a per-path redirect) before the socket is dropped. The recorded requests, the reply and the
 * redirects share one lock. requestArrived is signalled after each answer so that waitForRequests
 * can recheck the count.
 */
#include "support/LocalHttpServer.h"

namespace
{
// Collects bytes up to a newline and trims trailing carriage returns; when the socket ends first
// it returns false and the partial line is dropped.
bool readLine (juce::StreamingSocket& s, juce::String& line)
{
    juce::MemoryOutputStream bytes;
    char c = 0;
    while (s.read (&c, 1, true) == 1)
    {
        if (c == '\n')
        {
            line = bytes.toString().trimCharactersAtEnd ("\r");
            return true;
        }
        bytes.writeByte (c);
    }
    return false;
}
} // namespace

LocalHttpServer::LocalHttpServer() : Thread ("test http server")
{
    // Port 0 lets the system choose a free port; when listening fails, port stays 0.
    if (listener.createListener (0, "127.0.0.1"))
        port = listener.getBoundPort();
    startThread();
}

LocalHttpServer::~LocalHttpServer()
{
    signalThreadShouldExit();
    // Closing the listener lets a thread blocked in waitForNextConnection return, so stopThread
    // need not wait out its time-out.
    listener.close();
    stopThread (2000);
}

void LocalHttpServer::setReply (int status, const juce::String& body)
{
    const juce::ScopedLock sl (lock);
    replyStatus = status;
    replyBody = body;
}

void LocalHttpServer::setRedirect (const juce::String& path, int status, const juce::String& location)
{
    const juce::ScopedLock sl (lock);
    redirects.set (path, juce::String (status) + " " + location);
}

bool LocalHttpServer::waitForRequests (int count, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    for (;;)
    {
        {
            const juce::ScopedLock sl (lock);
            if (requests.size() >= count)
                return true;
        }
        const auto now = juce::Time::getMillisecondCounter();
        if (now >= end)
            return false;
        // A signal may be left over from an earlier request, so the count is checked again each
        // time round.
        requestArrived.wait ((int) (end - now));
    }
}

juce::Array<LocalHttpServer::Request> LocalHttpServer::getRequests() const
{
    const juce::ScopedLock sl (lock);
    return requests;
}

void LocalHttpServer::run()
{
    while (! threadShouldExit())
    {
        std::unique_ptr<juce::StreamingSocket> client (listener.waitForNextConnection());
        if (client == nullptr)
            return;
        serve (*client);
    }
}

void LocalHttpServer::serve (juce::StreamingSocket& client)
{
    Request request;
    juce::String line;
    if (! readLine (client, line))
        return;

    request.method = line.upToFirstOccurrenceOf (" ", false, false);
    request.path = line.fromFirstOccurrenceOf (" ", false, false).upToFirstOccurrenceOf (" ", false, false);

    while (readLine (client, line) && line.isNotEmpty())
        request.headers.set (line.upToFirstOccurrenceOf (":", false, false).trim().toLowerCase(),
                             line.fromFirstOccurrenceOf (":", false, false).trim());

    // A missing or non-numeric header gives 0, and a negative one reads nothing, so no body is
    // waited for.
    const int length = request.headers["content-length"].getIntValue();
    juce::MemoryBlock body ((size_t) juce::jmax (0, length));
    int got = 0;
    while (got < length)
    {
        const int n = client.read (static_cast<char*> (body.getData()) + got, length - got, true);
        // A closed or failed read ends early; only the `got` bytes received become the body.
        if (n <= 0)
            break;
        got += n;
    }
    request.body = juce::String::fromUTF8 (static_cast<const char*> (body.getData()), got);

    int status;
    juce::String reply, location;
    {
        const juce::ScopedLock sl (lock);
        requests.add (request);
        status = replyStatus;
        reply = replyBody;
        // Entries hold "status location": "302 /next" gives status 302 and "Location: /next".
        if (const auto redirect = redirects[request.path]; redirect.isNotEmpty())
        {
            status = redirect.getIntValue();
            location = "Location: " + redirect.fromFirstOccurrenceOf (" ", false, false) + "\r\n";
        }
    }

    // The reason phrase is "OK" for any status; Content-Length counts UTF-8 bytes, not characters.
    const auto text = "HTTP/1.1 " + juce::String (status) + " OK\r\nContent-Type: application/json\r\n" + location
                      + "Content-Length: " + juce::String ((int) reply.getNumBytesAsUTF8()) + "\r\nConnection: close\r\n\r\n"
                      + reply;
    client.write (text.toRawUTF8(), (int) text.getNumBytesAsUTF8());
    requestArrived.signal();
}
