#include "platform/ServiceRequest.h"

#include <algorithm>

#include <curl/curl.h>

namespace
{
CURLM* asMulti (void* handle) { return static_cast<CURLM*> (handle); }
CURL* asEasy (void* handle) { return static_cast<CURL*> (handle); }

long wholeSeconds (int ms) { return std::max (1L, (long) (ms + 999) / 1000); }

struct HeaderList
{
    ~HeaderList() { curl_slist_free_all (list); }
    curl_slist* list = nullptr;
};
} // namespace

ServiceRequest::ServiceRequest (const juce::URL& url, Options o)
    : address (url.isEmpty() ? std::string() : url.toString (false).toStdString()), options (std::move (o)),
      multi (curl_multi_init())
{
}

ServiceRequest::~ServiceRequest()
{
    curl_multi_cleanup (asMulti (multi));
}

void ServiceRequest::cancel()
{
    cancelled.store (true);
    // Wakes a perform waiting on its sockets; the wake-up is kept if it is
    // not waiting yet, so it cannot be missed.
    if (multi != nullptr)
        curl_multi_wakeup (asMulti (multi));
}

size_t ServiceRequest::take (char* data, size_t size, size_t count, void* self)
{
    auto& request = *static_cast<ServiceRequest*> (self);
    const auto bytes = size * count;

    // An error page is no answer, whatever it holds: it is not read either.
    long status = 0;
    curl_easy_getinfo (asEasy (request.easy), CURLINFO_RESPONSE_CODE, &status);
    if (request.cancelled.load() || status / 100 != 2 || request.body.size() + bytes > request.options.maxReplyBytes)
    {
        request.refused = true;
        return 0; // ends the transfer here
    }
    request.body.append (data, bytes);
    return bytes;
}

std::optional<std::string> ServiceRequest::perform()
{
    if (address.empty() || multi == nullptr || cancelled.load())
        return std::nullopt;
    easy = curl_easy_init();
    if (easy == nullptr)
        return std::nullopt;

    auto* e = asEasy (easy);
    HeaderList headers;
    curl_easy_setopt (e, CURLOPT_URL, address.c_str());
    curl_easy_setopt (e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt (e, CURLOPT_NOSIGNAL, 1L);
    // A redirect could lead anywhere: the configured service answers itself.
    curl_easy_setopt (e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt (e, CURLOPT_CONNECTTIMEOUT_MS, (long) options.connectionTimeoutMs);
    curl_easy_setopt (e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt (e, CURLOPT_LOW_SPEED_TIME, wholeSeconds (options.connectionTimeoutMs));
    curl_easy_setopt (e, CURLOPT_TIMEOUT_MS, (long) options.totalTimeoutMs);
    // A declared length over the cap is refused before any byte of it is read.
    curl_easy_setopt (e, CURLOPT_MAXFILESIZE_LARGE, (curl_off_t) options.maxReplyBytes);
    curl_easy_setopt (e, CURLOPT_WRITEFUNCTION, &ServiceRequest::take);
    curl_easy_setopt (e, CURLOPT_WRITEDATA, this);
    if (options.jsonBody.isNotEmpty())
    {
        headers.list = curl_slist_append (nullptr, "Content-Type: application/json");
        curl_easy_setopt (e, CURLOPT_HTTPHEADER, headers.list);
        curl_easy_setopt (e, CURLOPT_COPYPOSTFIELDS, options.jsonBody.toRawUTF8());
    }

    auto* m = asMulti (multi);
    curl_multi_add_handle (m, e);
    bool done = false;
    CURLcode result = CURLE_OK;
    while (! done && ! cancelled.load())
    {
        int running = 0;
        if (curl_multi_perform (m, &running) != CURLM_OK)
            break;
        int queued = 0;
        while (auto* message = curl_multi_info_read (m, &queued))
            if (message->msg == CURLMSG_DONE)
            {
                done = true;
                result = message->data.result;
            }
        if (! done && running > 0)
            curl_multi_poll (m, nullptr, 0, 1000, nullptr);
        else
            done = true;
    }

    long status = 0;
    curl_easy_getinfo (e, CURLINFO_RESPONSE_CODE, &status);
    curl_multi_remove_handle (m, e);
    curl_easy_cleanup (e);
    easy = nullptr;

    if (! done || result != CURLE_OK || refused || cancelled.load() || status / 100 != 2)
        return std::nullopt;
    return std::move (body);
}

ServiceRequestThread::ServiceRequestThread (const juce::String& name, const juce::URL& url, ServiceRequest::Options options)
    : Thread (name), request (url, std::move (options))
{
    addListener (this);
}

ServiceRequestThread::~ServiceRequestThread()
{
    removeListener (this);
}
