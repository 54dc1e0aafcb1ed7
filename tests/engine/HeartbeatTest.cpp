/*
 * Checks the heartbeat reporter: its one-line JSON body, the host name seen outside any host, and
 * the life of a Heartbeat::InstanceReport. After its delay, a report posts once to a service URL.
 * It ends quietly when the service cannot be reached, and it ends at once when the last report or
 * the last NoctavelleAudioProcessor goes. Tests start a LocalHttpServer or SilentHttpServer, make
 * reports directly or through processors, and use Heartbeat::countRunning() to see how many
 * reports are still waiting or in flight. Time bounds are scaled by sanitizerSlowdown so slower
 * instrumented builds keep the same margins.
 */
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "engine/Heartbeat.h"
#include "plugin/HostDescription.h"
#include "engine/ProductVersion.h"
#include "plugin/NoctavelleAudioProcessor.h"
#include "support/LocalHttpServer.h"
#include "support/SanitizerSlowdown.h"
#include "support/SilentHttpServer.h"

TEST (Heartbeat, BodyIsOneLineWithKeysInOrder)
{
    // Only the session id and host name are passed in; makeBody fills in the version and OS
    // itself, and the expected "Linux" below ties this check to a Linux build.
    const auto body = Heartbeat::makeBody ("abc-123", "Unknown DAW");
    // The body must stay on a single line, so no newline may appear anywhere inside it.
    EXPECT_FALSE (body.containsChar ('\n'));

    const auto parsed = juce::JSON::parse (body);
    auto* object = parsed.getDynamicObject();
    ASSERT_NE (object, nullptr);
    const auto& props = object->getProperties();
    // Exactly four keys; a missing or extra one fails here before the loop indexes the property
    // list.
    ASSERT_EQ (props.size(), 4);
    const char* keys[] = { "session_id", "version", "os", "daw" };
    const char* values[] = { "abc-123", productVersionText, "Linux", "Unknown DAW" };
    // Compares by index, so each key must sit at its position in this order, not merely be
    // present.
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (props.getName (i).toString(), keys[i]);
        EXPECT_EQ (props.getValueAt (i).toString(), values[i]);
    }
}

TEST (Heartbeat, OutsideAHostTheHostIsUnknown)
{
    EXPECT_EQ (describePluginHost(), "Unknown DAW");
}

TEST (Heartbeat, PostsOnceToTheServiceAfterTheDelay)
{
    LocalHttpServer server;

    // Taken before the report is built, so the measured gap includes the 300 ms delay given as the
    // last argument.
    const auto started = juce::Time::getMillisecondCounter();
    const Heartbeat::InstanceReport report ("session-42", server.getBaseUrl(), "Bitwig Studio", 300);

    ASSERT_TRUE (server.waitForRequests (1, 8000));
    // The post must not come before the 300 ms delay; 290 leaves 10 ms of slack for the counter.
    EXPECT_GE (juce::Time::getMillisecondCounter() - started, 290u);

    const auto request = server.getRequests()[0];
    EXPECT_EQ (request.method, "POST");
    EXPECT_EQ (request.path, "/api/heartbeat");
    EXPECT_EQ (request.headers["content-type"], "application/json");
    // The sent body must match, byte for byte, what makeBody gives for the same session and host.
    EXPECT_EQ (request.body, Heartbeat::makeBody ("session-42", "Bitwig Studio"));

    // No retry, even though nothing more is sent back than a bare answer.
    EXPECT_FALSE (server.waitForRequests (2, 500));
    // Once its single post is answered, the report is done and no longer counts as running.
    EXPECT_EQ (Heartbeat::countRunning(), 0);
}

TEST (Heartbeat, UnreachableServiceEndsSilently)
{
    const auto started = juce::Time::getMillisecondCounter();
    // A zero delay on the discard port: the post starts at once and cannot connect.
    const Heartbeat::InstanceReport report ("x", "http://127.0.0.1:9", "Unknown DAW", 0);
    // Polls every 10 ms and gives up after 8 s, so a report that hangs fails the checks below
    // instead of hanging the test.
    while (Heartbeat::countRunning() > 0 && juce::Time::getMillisecondCounter() - started < 8000)
        juce::Thread::sleep (10);
    EXPECT_EQ (Heartbeat::countRunning(), 0);
    // A failed connection must end within the connection timeout plus one second, scaled for
    // sanitizer builds.
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, (juce::uint32) Heartbeat::connectionTimeoutMs + (juce::uint32) (1000 * sanitizerSlowdown));
}

TEST (Heartbeat, TheLastReportToGoEndsWaitingReportsAtOnce)
{
    LocalHttpServer server;
    // A 60 s delay keeps this, the only report, waiting for the whole test.
    auto report = std::make_unique<Heartbeat::InstanceReport> ("never", server.getBaseUrl(), "Unknown DAW", 60000);
    EXPECT_EQ (Heartbeat::countRunning(), 1);

    const auto started = juce::Time::getMillisecondCounter();
    // Destroying the last report must cut its wait short rather than sit out the 60 s delay.
    report.reset();
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, (juce::uint32) (1000 * sanitizerSlowdown));
    EXPECT_EQ (Heartbeat::countRunning(), 0);
    // Ended before its delay ran out, the report never posts.
    EXPECT_EQ (server.getRequests().size(), 0);
}

TEST (Heartbeat, NoServiceNoRequest)
{
    LocalHttpServer server;
    // An empty service URL starts nothing, so nothing counts as running and the server gets no
    // request.
    const Heartbeat::InstanceReport report ("nothing", "", "Unknown DAW", 10);
    EXPECT_EQ (Heartbeat::countRunning(), 0);
    EXPECT_FALSE (server.waitForRequests (1, 300));
}

namespace
{
// Points the processors made in a test at `url` and back at the discard port afterwards.
struct ScopedServiceUrl
{
    // Overwrite flag 1 replaces any value an earlier test left behind.
    explicit ScopedServiceUrl (const juce::String& url) { ::setenv ("NOCTAVELLE_SERVICE_URL", url.toRawUTF8(), 1); }
    ~ScopedServiceUrl() { ::setenv ("NOCTAVELLE_SERVICE_URL", "http://127.0.0.1:9", 1); }
};
} // namespace

TEST (HeartbeatLifetime, TheLastProcessorToGoEndsEveryWaitingReport)
{
    LocalHttpServer server;
    const ScopedServiceUrl url (server.getBaseUrl());

    // Each processor starts a report of its own, hence two running.
    auto first = std::make_unique<NoctavelleAudioProcessor>();
    auto second = std::make_unique<NoctavelleAudioProcessor>();
    EXPECT_EQ (Heartbeat::countRunning(), 2);

    // Another instance keeps the module loaded: every report keeps waiting.
    first.reset();
    EXPECT_EQ (Heartbeat::countRunning(), 2);

    const auto started = juce::Time::getMillisecondCounter();
    second.reset();
    // The last processor's destruction ends both waiting reports, including the one whose
    // processor went first, within a second and without a post.
    EXPECT_EQ (Heartbeat::countRunning(), 0);
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, (juce::uint32) (1000 * sanitizerSlowdown));
    EXPECT_EQ (server.getRequests().size(), 0);

    // A new instance starts reporting again.
    const NoctavelleAudioProcessor third;
    // The count starts again from zero: ending the previous batch does not stop new reports.
    EXPECT_EQ (Heartbeat::countRunning(), 1);
}

TEST (HeartbeatLifetime, TheLastProcessorToGoCancelsAReportInFlight)
{
    // The service takes the report and never answers.
    SilentHttpServer silent;
    // This processor's own report is still waiting while the report below is already posting.
    auto processor = std::make_unique<NoctavelleAudioProcessor>();
    {
        // Another instance's report, sent at once; that instance goes first.
        const Heartbeat::InstanceReport report ("in-flight", silent.getBaseUrl(), "Unknown DAW", 0);
        // Goes on only once the silent server holds the request, so that report is known to be
        // blocked mid-post.
        ASSERT_TRUE (silent.waitForRequest (5000));
    }
    // Leaving the scope does not cancel the in-flight report while another instance remains; it
    // keeps counting, as the check below shows.
    juce::Thread::sleep (100);
    EXPECT_EQ (Heartbeat::countRunning(), 2); // the processor's own report still waits

    // The processor's destruction ends the report instead of waiting it out.
    const auto started = juce::Time::getMillisecondCounter();
    processor.reset();
    // A tighter bound than elsewhere: cancelling a blocked post must not wait for the connection
    // timeout.
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, (juce::uint32) (500 * sanitizerSlowdown));
    EXPECT_EQ (Heartbeat::countRunning(), 0);
}
