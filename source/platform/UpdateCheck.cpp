/*
 * Checks the service for a newer version on a background thread and records the result in one
 * process-wide status. startUpdateCheck hands an UpdateCheckThread to the shared ProcessThreads,
 * and its run performs the request. takeVersionReply then pulls out the "latest" value, stores it,
 * and compares it field by field with the build's version. A spin lock guards the version text,
 * while the flag is atomic.
 */
#include "platform/UpdateCheck.h"

#include "NoctavelleVersion.h"
#include "engine/OutsideText.h"
#include "platform/ServiceEndpoint.h"
#include "platform/ServiceRequest.h"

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
    // Returns when the value is empty, as in "latest":"", or when no closing quote follows, where
    // indexOfChar gives -1.
    if (closingQuote <= valueAt)
        return;

    const auto latest = reply.substring (valueAt, closingQuote);
    status.setLatestVersion (latest);
    // std::array compares element by element, so "1.10" (1,10,0,0) beats "1.9" (1,9,0,0), which a
    // text comparison would not.
    if (parseVersion (latest) > parseVersion (ownVersion))
        status.updateAvailable.store (true);
}

namespace
{
class UpdateCheckThread : public ServiceRequestThread
{
public:
    // The total time-out is twice the connection time-out, 10000 ms.
    explicit UpdateCheckThread (const juce::String& baseUrl)
        : ServiceRequestThread ("Noctavelle update check", ServiceEndpoint::makeUrl (baseUrl, "/api/version"),
                                { UpdateCheck::maxReplyBytes, UpdateCheck::connectionTimeoutMs, 2 * UpdateCheck::connectionTimeoutMs, {} })
    {
    }

    void run() override
    {
        const auto reply = request.perform();
        // A reply that arrives once the thread is told to exit is dropped.
        if (reply.has_value() && ! threadShouldExit())
            takeVersionReply (documentFromOutside (*reply), UpdateCheck::runningVersion(),
                              getUpdateStatus());
    }
};
} // namespace

const char* UpdateCheck::runningVersion()
{
    return NOCTAVELLE_VERSION_TEXT;
}

ProcessThreads& UpdateCheck::threads()
{
    static ProcessThreads checks;
    return checks;
}

void startUpdateCheck (const juce::String& baseUrl)
{
    if (baseUrl.isEmpty())
        return;
    // A thread that cannot start leaves the editor without the notice, nothing more.
    UpdateCheck::threads().start (std::make_unique<UpdateCheckThread> (baseUrl));
}
