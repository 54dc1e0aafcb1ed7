#include "platform/UpdateCheck.h"

#include "platform/ServiceEndpoint.h"

juce::String UpdateStatus::getLatestVersion() const
{
    const juce::SpinLock::ScopedLockType hold (lock);
    return latestVersion;
}

void UpdateStatus::setLatestVersion (const juce::String& version)
{
    const juce::SpinLock::ScopedLockType hold (lock);
    latestVersion = version;
}

UpdateStatus& getUpdateStatus()
{
    static UpdateStatus status;
    return status;
}

std::array<int, 4> parseVersion (const juce::String& text)
{
    std::array<int, 4> fields {};
    juce::StringArray tokens;
    tokens.addTokens (text, ".", {});
    for (int i = 0; i < 4 && i < tokens.size(); ++i)
        fields[(size_t) i] = tokens[i].getIntValue();
    return fields;
}

void takeVersionReply (const juce::String& reply, const juce::String& ownVersion, UpdateStatus& status)
{
    const juce::String key ("\"latest\":\"");
    const auto keyAt = reply.indexOf (key);
    if (keyAt < 0)
        return;
    const auto valueAt = keyAt + key.length();
    const auto closingQuote = reply.indexOfChar (valueAt, '"');
    if (closingQuote <= valueAt)
        return;

    const auto latest = reply.substring (valueAt, closingQuote);
    status.setLatestVersion (latest);
    if (parseVersion (latest) > parseVersion (ownVersion))
        status.updateAvailable.store (true);
}

namespace
{
// One check. A stop request cancels the request in flight, so the last
// processor's destruction does not wait out a slow service.
class UpdateCheckThread : public juce::Thread, private juce::Thread::Listener
{
public:
    explicit UpdateCheckThread (juce::String url) : Thread ("Noctavelle update check"), baseUrl (std::move (url))
    {
        addListener (this);
    }

    ~UpdateCheckThread() override { removeListener (this); }

    void run() override
    {
        auto stream = std::make_unique<juce::WebInputStream> (ServiceEndpoint::makeUrl (baseUrl, "/api/version"), false);
        stream->withConnectionTimeout (UpdateCheck::connectionTimeoutMs).withNumRedirectsToFollow (5);
        {
            const juce::ScopedLock hold (streamLock);
            if (threadShouldExit())
                return;
            request = stream.get();
        }

        // An error page is no answer, whatever it holds.
        juce::String reply;
        if (stream->connect (nullptr) && ! threadShouldExit() && stream->getStatusCode() / 100 == 2)
            reply = stream->readEntireStreamAsString();

        {
            const juce::ScopedLock hold (streamLock);
            request = nullptr;
        }
        if (! threadShouldExit())
            takeVersionReply (reply, UpdateCheck::comparedVersion, getUpdateStatus());
    }

private:
    void exitSignalSent() override
    {
        const juce::ScopedLock hold (streamLock);
        if (request != nullptr)
            request->cancel();
    }

    juce::String baseUrl;
    juce::CriticalSection streamLock;
    juce::WebInputStream* request = nullptr;
};
} // namespace

ProcessThreads& UpdateCheck::threads()
{
    // A cancelled request ends at once; the timeout covers a connection the
    // platform does not let go of.
    static ProcessThreads checks (2 * connectionTimeoutMs);
    return checks;
}

void startUpdateCheck (const juce::String& baseUrl)
{
    if (baseUrl.isEmpty())
        return;
    // A thread that cannot start leaves the editor without the notice, nothing more.
    UpdateCheck::threads().start (std::make_unique<UpdateCheckThread> (baseUrl));
}
