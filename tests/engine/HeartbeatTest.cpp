#include <gtest/gtest.h>

#include "engine/Heartbeat.h"
#include "engine/ProductVersion.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "support/LocalHttpServer.h"

TEST (Heartbeat, BodyIsOneLineWithKeysInOrder)
{
    const auto body = Heartbeat::makeBody ("abc-123", "Unknown DAW");
    EXPECT_FALSE (body.containsChar ('\n'));

    const auto parsed = juce::JSON::parse (body);
    auto* object = parsed.getDynamicObject();
    ASSERT_NE (object, nullptr);
    const auto& props = object->getProperties();
    ASSERT_EQ (props.size(), 4);
    const char* keys[] = { "session_id", "version", "os", "daw" };
    const char* values[] = { "abc-123", productVersionText, "Linux", "Unknown DAW" };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (props.getName (i).toString(), keys[i]);
        EXPECT_EQ (props.getValueAt (i).toString(), values[i]);
    }
}

TEST (Heartbeat, OutsideAHostTheHostIsUnknown)
{
    EXPECT_EQ (Heartbeat::describeHost(), "Unknown DAW");
}

TEST (Heartbeat, PostsOnceToTheServiceAfterTheDelay)
{
    LocalHttpServer server;

    const auto started = juce::Time::getMillisecondCounter();
    Heartbeat::start ("session-42", server.getBaseUrl(), 300);

    ASSERT_TRUE (server.waitForRequests (1, 8000));
    EXPECT_GE (juce::Time::getMillisecondCounter() - started, 290u);

    const auto request = server.getRequests()[0];
    EXPECT_EQ (request.method, "POST");
    EXPECT_EQ (request.path, "/api/heartbeat");
    EXPECT_EQ (request.headers["content-type"], "application/json");
    EXPECT_EQ (request.body, Heartbeat::makeBody ("session-42", "Unknown DAW"));

    // No retry, even though nothing more is sent back than a bare answer.
    EXPECT_FALSE (server.waitForRequests (2, 500));
    Heartbeat::stopAll();
}

TEST (Heartbeat, UnreachableServiceEndsSilently)
{
    const auto started = juce::Time::getMillisecondCounter();
    Heartbeat::send ("x", "http://127.0.0.1:9");
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, (juce::uint32) Heartbeat::connectionTimeoutMs + 1000);
}

TEST (Heartbeat, StoppingEndsWaitingReportsAtOnce)
{
    LocalHttpServer server;
    Heartbeat::start ("never", server.getBaseUrl(), 60000);

    const auto started = juce::Time::getMillisecondCounter();
    Heartbeat::stopAll();
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 1000u);
    EXPECT_EQ (server.getRequests().size(), 0);
}

TEST (Heartbeat, NoServiceNoRequest)
{
    LocalHttpServer server;
    Heartbeat::start ("nothing", "", 10);
    Heartbeat::send ("nothing", "");
    EXPECT_FALSE (server.waitForRequests (1, 300));
}

TEST (Heartbeat, AProcessorStartsOneReportWithItsOwnCopies)
{
    // The processor hands the report its copies when it is made; destroying
    // it before the delay leaves the report to finish on its own.
    LocalHttpServer server;
    ::setenv ("NOCTAVELLE_SERVICE_URL", server.getBaseUrl().toRawUTF8(), 1);
    {
        NoctavelleAudioProcessor processor;
    }
    ::setenv ("NOCTAVELLE_SERVICE_URL", "http://127.0.0.1:9", 1);
    Heartbeat::stopAll(); // as when the module is unloaded: ends the wait at once, no crash
    EXPECT_EQ (server.getRequests().size(), 0);
}
