#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string_view>

#include "hosting/scan/SynthEntry.h"
#include "platform/ServiceRequest.h"

// The maker's list of synths with their tier and set-up notes, fetched from
// the web service once per scanner.

// Tier of a tier word: "verified", "compatible", "not_synth"; else Unknown.
int tierFromRemoteWord (const juce::String& word);

// Reads records of "name", "tier" and "notes" in this order by a plain text
// search (values end at the next double quote; escapes stay as they are), in
// one pass over the reply. A record's notes are looked for only before the
// next record's name. Names are lower-cased and trimmed; a later record of a
// name wins. A set `cancelled` ends the reading early (the rows so far are
// returned, for nobody to use).
CompatMap parseRemoteCompatList (std::string_view reply, const std::atomic<bool>* cancelled = nullptr);
inline CompatMap parseRemoteCompatList (const juce::String& reply)
{
    return parseRemoteCompatList (std::string_view (reply.toRawUTF8(), reply.getNumBytesAsUTF8()));
}

// The service's path of the list.
inline constexpr const char* remoteCompatPath = "/api/admin/synth-compat";

// Downloads and parses the list on its own thread and hands the rows to
// `onRows` on the message thread (not called when there is no reply or the
// reply is empty). Deleting the fetch cancels a download or a parse in
// flight at once and joins the thread, so `onRows` never runs after its
// owner is gone.
class RemoteCompatFetch : private juce::Thread
{
public:
    static constexpr int connectionTimeoutMs = 3000;
    // The list is a few hundred kilobytes; 40,000 records take 2 MB.
    static constexpr size_t maxReplyBytes = 4 * 1024 * 1024;

    // An empty base URL (the service turned off) starts nothing.
    RemoteCompatFetch (const juce::String& baseUrl, std::function<void (CompatMap)> onRows);
    ~RemoteCompatFetch() override;

    bool isRunning() const { return isThreadRunning(); }

private:
    void run() override;

    ServiceRequest request;
    std::function<void (CompatMap)> deliver;
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>> (true);
};
