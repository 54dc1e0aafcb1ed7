/*
 * Drives ServiceRequest::perform against local servers that reply, redirect, stream without end or
 * stay silent, and checks both the return value and what each server received. The Options built
 * here give the byte cap first and the body last; a non-empty body turns the request into a JSON
 * POST. Redirects are followed for at most five hops and only to http or https targets, and the
 * https-to-http step down is checked on mayFollowRedirect directly. Further tests hold the cap and
 * the overall time across hops, and show that cancel ends a read or a wait quickly and makes later
 * performs return nothing.
 */
#include <future>
#include <optional>

#include <gtest/gtest.h>

#include "platform/RedirectRule.h"
#include "platform/ServiceRequest.h"
#include "support/EndlessHttpServer.h"
#include "support/LocalHttpServer.h"
#include "support/SanitizerSlowdown.h"
#include "support/SilentHttpServer.h"

namespace
{
// Unsigned subtraction keeps the elapsed time right across a wrap of the millisecond counter.
juce::uint32 msSince (juce::uint32 start) { return juce::Time::getMillisecondCounter() - start; }

// Only the byte cap varies; the two middle values stay fixed, and the empty body keeps the request
// a GET.
ServiceRequest::Options capOf (size_t bytes) { return { bytes, 3000, 30000, {} }; }
} // namespace

TEST (ServiceRequest, OnlyATwoHundredReplyWithinTheCapIsAnAnswer)
{
    const struct
    {
        const char* label;
        int status;
        juce::String body;
        size_t cap;
        // nullopt means the reply was refused; an empty string is a success with no body, as the
        // 204 case shows.
        std::optional<std::string> expected;
    } cases[] = {
        { "ok", 200, R"({"latest":"1.0"})", 64, std::string (R"({"latest":"1.0"})") },
        { "exactly the cap", 200, juce::String::repeatedString ("x", 64), 64, std::string (64, 'x') },
        { "empty 204", 204, {}, 64, std::string() },
        { "one byte over the cap", 200, juce::String::repeatedString ("x", 65), 64, std::nullopt },
        { "server error", 500, R"({"latest":"9.9"})", 64, std::nullopt },
        { "not found", 404, "{}", 64, std::nullopt },
        { "redirect to nowhere", 301, "{}", 64, std::nullopt },
    };
    // Each case gets its own server, so the single request checked below belongs to that case
    // alone.
    for (const auto& c : cases)
    {
        LocalHttpServer server;
        server.setReply (c.status, c.body);
        ServiceRequest request (juce::URL (server.getBaseUrl() + "/api/version"), capOf (c.cap));
        EXPECT_EQ (request.perform(), c.expected) << c.label;
        // Even the refused cases, the 301 among them, show exactly one request: nothing further is
        // fetched.
        ASSERT_EQ (server.getRequests().size(), 1) << c.label;
        EXPECT_EQ (server.getRequests()[0].method, "GET") << c.label;
        EXPECT_EQ (server.getRequests()[0].path, "/api/version") << c.label;
    }
}

namespace
{
// Makes /hop1 ... /hopN redirect, each to the next, the last to `end`.
void chainRedirects (LocalHttpServer& server, int hops, const juce::String& end, int status = 302)
{
    // With hops 2 and end E: /hop1 redirects to base/hop2, and /hop2 redirects to E.
    for (int i = 1; i <= hops; ++i)
        server.setRedirect ("/hop" + juce::String (i), status,
                            i == hops ? end : server.getBaseUrl() + "/hop" + juce::String (i + 1));
}
} // namespace

TEST (ServiceRequest, FollowsUpToFiveRedirectsToWebAddressesOnly)
{
    const struct
    {
        const char* label;
        int hops;
        juce::String end; // after the base URL, or a whole address
        bool answered;
        // Requests the local server saw: with six hops the sixth redirect is not followed, giving
        // six requests and no answer, and a refused scheme stops after the first.
        int requests;
    } cases[] = {
        { "one", 1, "/api/version", true, 2 },
        { "five", 5, "/api/version", true, 6 },
        { "six", 6, "/api/version", false, 6 },
        { "relative", 1, "relative", true, 2 },
        { "to ftp", 1, "ftp://127.0.0.1:21/api/version", false, 1 },
        { "to a file", 1, "file:///etc/hostname", false, 1 },
        { "to a mail address", 1, "mailto:someone@example.com", false, 1 },
    };
    for (const auto& c : cases)
    {
        LocalHttpServer server;
        server.setReply (200, R"({"latest":"1.0"})");
        // Ends beginning with '/' are made absolute on this server; others, such as "relative" or
        // a foreign scheme, go into the Location as written.
        chainRedirects (server, c.hops, c.end.startsWith ("/") ? server.getBaseUrl() + c.end : c.end);
        ServiceRequest request (juce::URL (server.getBaseUrl() + "/hop1"), capOf (64));
        const auto reply = request.perform();
        EXPECT_EQ (reply, c.answered ? std::optional<std::string> (R"({"latest":"1.0"})") : std::nullopt) << c.label;
        EXPECT_EQ (server.getRequests().size(), c.requests) << c.label;
    }
}

// The tests have no TLS server the request would trust, so the step down
// from https is shown on the rule each hop is checked by; the hops above
// show that rule is the one followed for plain http.
TEST (ServiceRequest, ARedirectFromHttpsToHttpIsRefused)
{
    const struct
    {
        const char* from;
        const char* to;
        bool followed;
    } cases[] = {
        { "https://service.example/api/heartbeat", "http://service.example/api/heartbeat", false },
        { "https://service.example/api/version", "HTTP://service.example/api/version?session=1", false },
        { "HTTPS://service.example/api/version", "http://127.0.0.1:8080/api/version", false },
        { "https://service.example/hop1", "https://mirror.example/api/version", true },
        { "http://service.example/hop1", "https://service.example/api/version", true },
        { "http://service.example/hop1", "http://mirror.example/api/version", true },
        { "https://service.example/hop1", "ftp://service.example/api/version", false },
        { "https://service.example/hop1", "httpx://service.example/api/version", false },
    };
    // Scheme checks ignore case on both sides, as the HTTP and HTTPS cases show; a change of host
    // alone is still followed.
    for (const auto& c : cases)
        EXPECT_EQ (mayFollowRedirect (c.from, c.to), c.followed) << c.from << " -> " << c.to;
}

TEST (ServiceRequest, OnlyATemporaryOrPermanentRedirectRepeatsAPost)
{
    const struct
    {
        int status;
        const char* method;
        const char* body;
    } cases[] = {
        { 301, "GET", "" }, { 302, "GET", "" }, { 303, "GET", "" }, { 307, "POST", R"({"a":1})" }, { 308, "POST", R"({"a":1})" },
    };
    for (const auto& c : cases)
    {
        LocalHttpServer server;
        chainRedirects (server, 2, server.getBaseUrl() + "/api/heartbeat", c.status);
        // The body makes the first hop a POST; after a 301, 302 or 303 the final request is a GET
        // with no body, while 307 and 308 repeat the POST with its body.
        ServiceRequest request (juce::URL (server.getBaseUrl() + "/hop1"), { 64, 3000, 30000, R"({"a":1})" });
        EXPECT_TRUE (request.perform().has_value()) << c.status;
        // Two redirects plus the final target make three requests.
        ASSERT_EQ (server.getRequests().size(), 3) << c.status;
        EXPECT_EQ (server.getRequests()[0].method, "POST") << c.status;
        EXPECT_EQ (server.getRequests()[2].path, "/api/heartbeat") << c.status;
        EXPECT_EQ (server.getRequests()[2].method, c.method) << c.status;
        EXPECT_EQ (server.getRequests()[2].body, c.body) << c.status;
    }
}

TEST (ServiceRequest, TheCapsHoldBehindARedirect)
{
    // Each reply on the way is held to the cap, a redirect's own body too.
    const struct
    {
        // Sizes of the redirect's own body and of the final answer, each held to a cap of 64.
        int redirectBytes, answerBytes;
        bool answered;
    } sizes[] = { { 64, 64, true }, { 64, 65, false }, { 65, 2, false } };
    for (const auto& c : sizes)
    {
        SCOPED_TRACE (juce::String (c.redirectBytes) + " then " + juce::String (c.answerBytes));
        LocalHttpServer redirecting, service;
        redirecting.setReply (200, juce::String::repeatedString ("r", c.redirectBytes));
        service.setReply (200, juce::String::repeatedString ("x", c.answerBytes));
        redirecting.setRedirect ("/hop1", 302, service.getBaseUrl() + "/api/version");
        ServiceRequest request (juce::URL (redirecting.getBaseUrl() + "/hop1"), capOf (64));
        EXPECT_EQ (request.perform().has_value(), c.answered);
        // A 65-byte redirect body fails that hop before it is followed, so the service sees no
        // request.
        EXPECT_EQ (service.getRequests().size(), c.redirectBytes <= 64 ? 1 : 0);
    }
    {
        EndlessHttpServer endless;
        LocalHttpServer server;
        chainRedirects (server, 2, endless.getBaseUrl() + "/api/admin/synth-compat");
        constexpr size_t cap = 256 * 1024;
        ServiceRequest request (juce::URL (server.getBaseUrl() + "/hop1"), capOf (cap));
        const auto started = juce::Time::getMillisecondCounter();
        EXPECT_FALSE (request.perform().has_value());
        EXPECT_LT (msSince (started), (juce::uint32) (2000 * sanitizerSlowdown));
        // The endless server must have sent the whole cap, so the request stopped at the cap and
        // not on some earlier error.
        EXPECT_TRUE (endless.waitForBytesSent (cap, 2000));
    }
    {
        // The whole request's time covers the hops before the one that stalls.
        SilentHttpServer silent;
        LocalHttpServer server;
        chainRedirects (server, 5, silent.getBaseUrl() + "/api/version");
        // The third field drops to 1500 here: five quick hops and then silence must end within it,
        // well inside 2500 ms unscaled.
        ServiceRequest request (juce::URL (server.getBaseUrl() + "/hop1"), { 64, 3000, 1500, {} });
        const auto started = juce::Time::getMillisecondCounter();
        EXPECT_FALSE (request.perform().has_value());
        EXPECT_LT (msSince (started), (juce::uint32) (2500 * sanitizerSlowdown));
        // Confirms the chain did reach the silent server, so the time ran out while waiting on it.
        EXPECT_TRUE (silent.waitForRequest (0));
    }
}

TEST (ServiceRequest, AJsonBodyIsPosted)
{
    LocalHttpServer server;
    ServiceRequest request (juce::URL (server.getBaseUrl() + "/api/heartbeat"), { 64, 3000, 30000, R"({"a":1})" });
    EXPECT_TRUE (request.perform().has_value());
    ASSERT_EQ (server.getRequests().size(), 1);
    EXPECT_EQ (server.getRequests()[0].method, "POST");
    // Header names are looked up in lower case.
    EXPECT_EQ (server.getRequests()[0].headers["content-type"], "application/json");
    EXPECT_EQ (server.getRequests()[0].body, R"({"a":1})");
}

TEST (ServiceRequest, AReplyWithoutEndStopsAtTheCap)
{
    EndlessHttpServer endless;
    constexpr size_t cap = 256 * 1024;
    ServiceRequest request (juce::URL (endless.getBaseUrl() + "/api/admin/synth-compat"), capOf (cap));

    const auto started = juce::Time::getMillisecondCounter();
    EXPECT_FALSE (request.perform().has_value());
    EXPECT_LT (msSince (started), (juce::uint32) (2000 * sanitizerSlowdown));
    EXPECT_TRUE (endless.waitForBytesSent (cap, 2000)); // the whole cap was read
}

TEST (ServiceRequest, CancelEndsAReadOrAWaitAtOnce)
{
    // A reply that keeps coming under a cap it never reaches, and a service
    // that takes the request and says nothing.
    EndlessHttpServer endless (5);
    SilentHttpServer silent;
    for (const auto& base : { endless.getBaseUrl(), silent.getBaseUrl() })
    {
        SCOPED_TRACE (base);
        // A cap of 2^40 bytes is never reached, so only cancel can end the endless read.
        ServiceRequest request (juce::URL (base + "/api/version"), capOf ((size_t) 1 << 40));
        auto result = std::async (std::launch::async, [&request] { return request.perform(); });
        // Still pending after 300 ms shows perform is stuck in its read or wait before cancel is
        // called.
        EXPECT_EQ (result.wait_for (std::chrono::milliseconds (300)), std::future_status::timeout);

        const auto started = juce::Time::getMillisecondCounter();
        request.cancel();
        EXPECT_EQ (result.wait_for (std::chrono::milliseconds (2000)), std::future_status::ready);
        // Cancel must end perform within 100 ms, scaled by the sanitizer slowdown.
        EXPECT_LT (msSince (started), (juce::uint32) (100 * sanitizerSlowdown));
        EXPECT_FALSE (result.get().has_value());
        // Once cancelled, it asks nothing more.
        EXPECT_FALSE (request.perform().has_value());
    }
}

TEST (ServiceRequest, NoAddressNoRequest)
{
    // A default-constructed URL gives no address, and perform returns no answer.
    ServiceRequest request (juce::URL(), capOf (64));
    EXPECT_FALSE (request.perform().has_value());
}
