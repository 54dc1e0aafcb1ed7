#include "hosting/scan/RemoteCompatList.h"

#include <algorithm>

#include <juce_events/juce_events.h>

#include "engine/OutsideText.h"
#include "platform/ServiceEndpoint.h"

namespace
{
constexpr std::string_view nameKey = "\"name\":\"", tierKey = "\"tier\":\"", notesKey = "\"notes\":\"";

// The value right after `key`, searched in [from, to): where it starts and
// where its closing quote stands; npos for both when either is missing.
struct Value
{
    size_t start = std::string_view::npos, end = std::string_view::npos;
    bool found() const { return start != std::string_view::npos; }
};

Value findValue (std::string_view text, std::string_view key, size_t from, size_t to = std::string_view::npos)
{
    const auto window = text.substr (0, std::min (to, text.size()));
    const auto at = window.find (key, from);
    if (at == std::string_view::npos)
        return {};
    const auto start = at + key.size();
    const auto end = window.find ('"', start);
    return end == std::string_view::npos ? Value {} : Value { start, end };
}

// A field as text, decoded as every reply and file the program reads is.
juce::String textOf (std::string_view text, Value v)
{
    return textFromOutside (text.substr (v.start, v.end - v.start));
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

CompatMap parseRemoteCompatList (std::string_view reply, const std::atomic<bool>* cancelled)
{
    // Every search starts where the last one ended and the notes' search
    // stops at the next name, so each byte is looked at a bounded number of
    // times, however the records are shaped.
    CompatMap rows;
    auto name = findValue (reply, nameKey, 0);
    for (int count = 0; name.found(); ++count)
    {
        if (cancelled != nullptr && count % 512 == 0 && cancelled->load())
            break;
        const auto tier = findValue (reply, tierKey, name.end);
        if (! tier.found())
            break;
        const auto next = findValue (reply, nameKey, tier.end);
        const auto notes = findValue (reply, notesKey, tier.end, next.found() ? next.start : std::string_view::npos);
        rows[textOf (reply, name).toLowerCase().trim()] = { tierFromRemoteWord (textOf (reply, tier)),
                                                           notes.found() ? textOf (reply, notes) : juce::String() };
        name = next;
    }
    return rows;
}

RemoteCompatFetch::RemoteCompatFetch (const juce::String& baseUrl, std::function<void (CompatMap)> onRows)
    : Thread ("Noctavelle synth list"),
      request (baseUrl.isEmpty() ? juce::URL() : ServiceEndpoint::makeUrl (baseUrl, remoteCompatPath),
               { maxReplyBytes, connectionTimeoutMs, 10 * connectionTimeoutMs, {} }),
      deliver (std::move (onRows))
{
    if (baseUrl.isNotEmpty())
        startThread();
}

RemoteCompatFetch::~RemoteCompatFetch()
{
    alive->store (false);
    signalThreadShouldExit();
    request.cancel();
    // The download and the parse both end at the cancel, so the join waits
    // for that alone; a join with a time limit would kill a late thread,
    // which aborts the process.
    waitForThreadToExit (-1);
}

void RemoteCompatFetch::run()
{
    const auto reply = request.perform();
    if (! reply.has_value() || reply->empty() || threadShouldExit())
        return;
    auto rows = parseRemoteCompatList (*reply, &request.cancelFlag());
    if (threadShouldExit())
        return;

    // The rows travel by value; the owner may be gone by the time they land.
    juce::MessageManager::callAsync ([flag = alive, onRows = deliver, parsed = std::move (rows)]() mutable {
        if (flag->load())
            onRows (std::move (parsed));
    });
}
