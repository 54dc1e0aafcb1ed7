#include "hosting/scan/RemoteCompatList.h"

#include <juce_events/juce_events.h>

#include "platform/ServiceEndpoint.h"

namespace
{
// Value that starts right after `key` at or after `from`: its start and the
// position of its closing quote, or -1 when the key or the quote is missing.
struct Value
{
    int start = -1, end = -1;
};

Value findValue (const juce::String& text, const char* key, int from)
{
    const auto at = text.indexOf (from, key);
    if (at < 0)
        return {};
    const auto start = at + (int) std::strlen (key);
    const auto end = text.indexOfChar (start, '"');
    return end < 0 ? Value {} : Value { start, end };
}
} // namespace

int tierFromRemoteWord (const juce::String& word)
{
    if (word == "verified")
        return CompatTier::Verified;
    if (word == "compatible")
        return CompatTier::Compatible;
    if (word == "not_synth")
        return CompatTier::NotSynth;
    return CompatTier::Unknown;
}

CompatMap parseRemoteCompatList (const juce::String& reply)
{
    CompatMap rows;
    for (int pos = 0;;)
    {
        const auto name = findValue (reply, "\"name\":\"", pos);
        if (name.start < 0)
            break;
        const auto tier = findValue (reply, "\"tier\":\"", name.end);
        if (tier.start < 0)
            break;
        // A record without notes is not the end of the list.
        const auto notes = findValue (reply, "\"notes\":\"", tier.end);
        rows[reply.substring (name.start, name.end).toLowerCase().trim()] = {
            tierFromRemoteWord (reply.substring (tier.start, tier.end)),
            notes.start >= 0 ? reply.substring (notes.start, notes.end) : juce::String()
        };
        pos = tier.end;
    }
    return rows;
}

RemoteCompatFetch::RemoteCompatFetch (const juce::String& baseUrl, std::function<void (CompatMap)> onRows)
    : Thread ("Noctavelle synth list"),
      url (baseUrl.isEmpty() ? juce::URL() : ServiceEndpoint::makeUrl (baseUrl, remoteCompatPath)),
      deliver (std::move (onRows))
{
    if (baseUrl.isNotEmpty())
        startThread();
}

RemoteCompatFetch::~RemoteCompatFetch()
{
    alive->store (false);
    signalThreadShouldExit();
    {
        const juce::ScopedLock sl (streamLock);
        if (liveStream != nullptr)
            liveStream->cancel();
    }
    stopThread (2 * connectionTimeoutMs);
}

juce::String RemoteCompatFetch::download()
{
    juce::WebInputStream stream (url, false);
    stream.withConnectionTimeout (connectionTimeoutMs);
    {
        const juce::ScopedLock sl (streamLock);
        if (threadShouldExit())
            return {};
        liveStream = &stream;
    }
    const auto text = stream.connect (nullptr) ? stream.readEntireStreamAsString() : juce::String();
    const juce::ScopedLock sl (streamLock);
    liveStream = nullptr;
    return text;
}

void RemoteCompatFetch::run()
{
    const auto reply = download();
    if (reply.isEmpty() || threadShouldExit())
        return;

    // The rows travel by value; the owner may be gone by the time they land.
    juce::MessageManager::callAsync ([flag = alive, onRows = deliver, rows = parseRemoteCompatList (reply)]() mutable {
        if (flag->load())
            onRows (std::move (rows));
    });
}
