#pragma once

#include <atomic>
#include <optional>
#include <string>

#include <juce_core/juce_core.h>

// One request to the maker's web service, the only way the program talks to
// it. A reply counts only when the service answers 2xx, within the byte cap
// the caller names and the time-outs; anything else (no connection, an error
// status, a reply over the cap, a stall, a cancel) is no reply. Nothing
// beyond the cap is read: the transfer is cut off there. Up to
// `maxRedirects` redirects to http or https addresses are followed, but
// none from https to http (see RedirectRule.h): the cap
// holds for each reply, a redirect's own body too, and the total time-out
// covers them all.
//
// `cancel` may be called from any thread, once the request is made: it ends
// a `perform` in flight at once (connecting, resolving or reading) and turns
// any later `perform` into no reply.
class ServiceRequest
{
public:
    struct Options
    {
        size_t maxReplyBytes = 4096;
        // Connecting, and then a transfer that stalls, are each cut off after this.
        int connectionTimeoutMs = 5000;
        // The whole request, whatever it does, ends after this.
        int totalTimeoutMs = 30000;
        // Sent with POST as application/json; empty: a GET.
        juce::String jsonBody;
    };

    ServiceRequest (const juce::URL& url, Options options);
    ~ServiceRequest();

    static constexpr int maxRedirects = 5;

    // Sends the request on the calling thread and waits for the reply's body.
    std::optional<std::string> perform();

    void cancel();
    bool isCancelled() const noexcept { return cancelled.load(); }
    // Set by `cancel`, for work that goes on with the reply.
    const std::atomic<bool>& cancelFlag() const noexcept { return cancelled; }

private:
    struct Hop
    {
        long status = 0;
        bool answered = false;
        std::string redirect; // where a 3xx points, if it points anywhere
    };

    Hop transfer (const std::string& url, bool post, int timeoutMs);
    void setTransferOptions (const std::string& url, int timeoutMs);
    int run(); // the transfer's result code
    static size_t take (char* data, size_t size, size_t count, void* self);

    const std::string address;
    const Options options;
    std::atomic<bool> cancelled { false };
    void* multi = nullptr;  // the transfer's handle set, made with the request so cancel can wake it
    void* easy = nullptr;
    std::string body;
    size_t received = 0; // of this hop
    bool refused = false;

    JUCE_DECLARE_NON_COPYABLE (ServiceRequest)
};

// A thread that runs service requests: telling it to exit (as the process's
// request threads are told when the last processor goes) cancels the request
// it holds, so the join that follows never waits out a slow service.
class ServiceRequestThread : public juce::Thread, private juce::Thread::Listener
{
public:
    ServiceRequestThread (const juce::String& name, const juce::URL& url, ServiceRequest::Options options);
    ~ServiceRequestThread() override;

protected:
    ServiceRequest request;

private:
    void exitSignalSent() override { request.cancel(); }
};
