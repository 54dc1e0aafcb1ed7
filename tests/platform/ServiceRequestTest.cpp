#include <future>
#include <optional>

#include <gtest/gtest.h>

#include "platform/ServiceRequest.h"
#include "support/EndlessHttpServer.h"
#include "support/LocalHttpServer.h"
#include "support/SilentHttpServer.h"

namespace
{
juce::uint32 msSince (juce::uint32 start) { return juce::Time::getMillisecondCounter() - start; }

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
        std::optional<std::string> expected;
    } cases[] = {
        { "ok", 200, R"({"latest":"1.0"})", 64, std::string (R"({"latest":"1.0"})") },
        { "exactly the cap", 200, juce::String::repeatedString ("x", 64), 64, std::string (64, 'x') },
        { "empty 204", 204, {}, 64, std::string() },
        { "one byte over the cap", 200, juce::String::repeatedString ("x", 65), 64, std::nullopt },
        { "server error", 500, R"({"latest":"9.9"})", 64, std::nullopt },
        { "not found", 404, "{}", 64, std::nullopt },
        { "redirect", 301, "{}", 64, std::nullopt },
    };
    for (const auto& c : cases)
    {
        LocalHttpServer server;
        server.setReply (c.status, c.body);
        ServiceRequest request (juce::URL (server.getBaseUrl() + "/api/version"), capOf (c.cap));
        EXPECT_EQ (request.perform(), c.expected) << c.label;
        ASSERT_EQ (server.getRequests().size(), 1) << c.label;
        EXPECT_EQ (server.getRequests()[0].method, "GET") << c.label;
        EXPECT_EQ (server.getRequests()[0].path, "/api/version") << c.label;
    }
}

TEST (ServiceRequest, AJsonBodyIsPosted)
{
    LocalHttpServer server;
    ServiceRequest request (juce::URL (server.getBaseUrl() + "/api/heartbeat"), { 64, 3000, 30000, R"({"a":1})" });
    EXPECT_TRUE (request.perform().has_value());
    ASSERT_EQ (server.getRequests().size(), 1);
    EXPECT_EQ (server.getRequests()[0].method, "POST");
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
    EXPECT_LT (msSince (started), 2000u);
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
        ServiceRequest request (juce::URL (base + "/api/version"), capOf ((size_t) 1 << 40));
        auto result = std::async (std::launch::async, [&request] { return request.perform(); });
        EXPECT_EQ (result.wait_for (std::chrono::milliseconds (300)), std::future_status::timeout);

        const auto started = juce::Time::getMillisecondCounter();
        request.cancel();
        EXPECT_EQ (result.wait_for (std::chrono::milliseconds (2000)), std::future_status::ready);
        EXPECT_LT (msSince (started), 100u);
        EXPECT_FALSE (result.get().has_value());
        // Once cancelled, it asks nothing more.
        EXPECT_FALSE (request.perform().has_value());
    }
}

TEST (ServiceRequest, NoAddressNoRequest)
{
    ServiceRequest request (juce::URL(), capOf (64));
    EXPECT_FALSE (request.perform().has_value());
}
