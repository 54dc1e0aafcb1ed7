#include "platform/ServiceRequest.h"

#include "platform/RedirectRule.h"

#include <algorithm>

#include <curl/curl.h>
#include <dlfcn.h>

namespace
{
CURLM* asMulti (void* handle) { return static_cast<CURLM*> (handle); }
CURL* asEasy (void* handle) { return static_cast<CURL*> (handle); }

long wholeSeconds (int ms) { return std::max (1L, (long) (ms + 999) / 1000); }

// A dropped name lookup goes on in a thread of the transfer library that
// frees its own data when the lookup ends, maybe long after us. Inside a
// host that unloads the plug-in, the library must still be there then.
void keepResolverCodeLoaded()
{
    static const bool pinned = []
    {
        Dl_info library {};
        if (dladdr (reinterpret_cast<void*> (&curl_easy_init), &library) == 0 || library.dli_fname == nullptr)
            return false;
        // Never closed: the flag is what keeps it.
        return dlopen (library.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
    }();
    juce::ignoreUnused (pinned);
}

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
    // A redirect's body is read (the redirect counts only once it has all
    // come), under the same cap, but not kept.
    long status = 0;
    curl_easy_getinfo (asEasy (request.easy), CURLINFO_RESPONSE_CODE, &status);
    const auto kind = status / 100;
    if (request.cancelled.load() || (kind != 2 && kind != 3) || request.received + bytes > request.options.maxReplyBytes)
    {
        request.refused = true;
        return 0; // ends the transfer here
    }
    request.received += bytes;
    if (kind == 2)
        request.body.append (data, bytes);
    return bytes;
}

std::optional<std::string> ServiceRequest::perform()
{
    if (address.empty() || multi == nullptr || cancelled.load())
        return std::nullopt;
    keepResolverCodeLoaded();

    // The time cap covers the whole chain of redirects, not each hop.
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) options.totalTimeoutMs;
    auto target = address;
    auto post = options.jsonBody.isNotEmpty();
    for (int redirects = 0;; ++redirects)
    {
        const auto now = juce::Time::getMillisecondCounter();
        if (cancelled.load() || now >= deadline)
            return std::nullopt;
        const auto hop = transfer (target, post, (int) (deadline - now));
        if (hop.answered)
            return std::move (body);
        if (hop.redirect.empty() || redirects == maxRedirects || ! mayFollowRedirect (target, hop.redirect))
            return std::nullopt;
        target = hop.redirect;
        // As browsers do: only 307 and 308 repeat a POST, the others turn it into a GET.
        post = post && (hop.status == 307 || hop.status == 308);
    }
}

ServiceRequest::Hop ServiceRequest::transfer (const std::string& url, bool post, int timeoutMs)
{
    body.clear();
    received = 0;
    refused = false;
    easy = curl_easy_init();
    if (easy == nullptr)
        return {};

    auto* e = asEasy (easy);
    HeaderList headers;
    setTransferOptions (url, timeoutMs);
    if (post)
    {
        headers.list = curl_slist_append (nullptr, "Content-Type: application/json");
        curl_easy_setopt (e, CURLOPT_HTTPHEADER, headers.list);
        curl_easy_setopt (e, CURLOPT_COPYPOSTFIELDS, options.jsonBody.toRawUTF8());
    }

    const auto result = (CURLcode) run();
    Hop hop;
    curl_easy_getinfo (e, CURLINFO_RESPONSE_CODE, &hop.status);
    hop.answered = result == CURLE_OK && ! refused && ! cancelled.load() && hop.status / 100 == 2;
    const char* location = nullptr;
    const auto redirected = hop.status / 100 == 3 && result == CURLE_OK && ! refused;
    if (redirected && curl_easy_getinfo (e, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location != nullptr)
        hop.redirect = location;

    curl_multi_remove_handle (asMulti (multi), e);
    curl_easy_cleanup (e);
    easy = nullptr;
    return hop;
}

void ServiceRequest::setTransferOptions (const std::string& url, int timeoutMs)
{
    auto* e = asEasy (easy);
    curl_easy_setopt (e, CURLOPT_URL, url.c_str());
    curl_easy_setopt (e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt (e, CURLOPT_NOSIGNAL, 1L);
    // Redirects are followed here, one hop at a time, so that each hop is
    // checked and the caps hold across all of them.
    curl_easy_setopt (e, CURLOPT_FOLLOWLOCATION, 0L);
    // A name lookup still running when the transfer is dropped is left to
    // end on its own instead of being waited for: a name server that never
    // answers would otherwise hold the cancel for as long as it stays silent.
    curl_easy_setopt (e, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt (e, CURLOPT_CONNECTTIMEOUT_MS, (long) std::min (options.connectionTimeoutMs, timeoutMs));
    curl_easy_setopt (e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt (e, CURLOPT_LOW_SPEED_TIME, wholeSeconds (options.connectionTimeoutMs));
    curl_easy_setopt (e, CURLOPT_TIMEOUT_MS, (long) timeoutMs);
    // A declared length over the cap is refused before any byte of it is read.
    curl_easy_setopt (e, CURLOPT_MAXFILESIZE_LARGE, (curl_off_t) options.maxReplyBytes);
    curl_easy_setopt (e, CURLOPT_WRITEFUNCTION, &ServiceRequest::take);
    curl_easy_setopt (e, CURLOPT_WRITEDATA, this);
}

int ServiceRequest::run()
{
    auto* m = asMulti (multi);
    curl_multi_add_handle (m, asEasy (easy));
    while (! cancelled.load())
    {
        int running = 0;
        if (curl_multi_perform (m, &running) != CURLM_OK)
            return CURLE_FAILED_INIT;
        int queued = 0;
        while (auto* message = curl_multi_info_read (m, &queued))
            if (message->msg == CURLMSG_DONE)
                return message->data.result;
        if (running == 0)
            return CURLE_FAILED_INIT;
        curl_multi_poll (m, nullptr, 0, 1000, nullptr);
    }
    return CURLE_ABORTED_BY_CALLBACK;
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
