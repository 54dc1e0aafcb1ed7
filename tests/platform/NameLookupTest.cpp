/*
 * Checks that three owners of a service request (a cancelled ServiceRequest, a deleted
 * RemoteCompatFetch and a reset Heartbeat::InstanceReport) let go of it while a name server that
 * never answers keeps the name lookup pending. Each case starts its request inside the private
 * network and waits until the silent name server has seen the query. It then times the let-go
 * function that case returned against 500 ms, scaled by the sanitizer slowdown.
 */
#include <functional>
#include <future>
#include <memory>

#include <gtest/gtest.h>

#include "engine/Heartbeat.h"
#include "hosting/scan/RemoteCompatList.h"
#include "platform/ServiceRequest.h"
#include "support/PrivateNetwork.h"
#include "support/SanitizerSlowdown.h"

namespace
{
// Unsigned subtraction keeps the elapsed time right even if the millisecond counter wraps between
// the two reads.
juce::uint32 msSince (juce::uint32 start) { return juce::Time::getMillisecondCounter() - start; }
} // namespace

// Each owner of a request, asked to let go while the service's name is still
// being looked up (and would be for 30 s), lets go at once.
TEST (NameLookup, EveryRequestLetsGoOfALookupThatNeverEndsAtOnce)
{
    RUN_INSIDE_PRIVATE_NETWORK();
    const struct
    {
        const char* owner;
        // Starts a request by name; the function it returns lets go of it.
        std::function<std::function<void()> (const juce::String& baseUrl)> start;
    } cases[] = {
        { "a cancelled request",
          [] (const juce::String& baseUrl) -> std::function<void()> {
              auto request = std::make_shared<ServiceRequest> (juce::URL (baseUrl + "/api/version"),
                                                               ServiceRequest::Options {});
              auto reply = std::make_shared<std::future<std::optional<std::string>>> (
                  std::async (std::launch::async, [request] { return request->perform(); }));
              // The future's get() blocks until perform returns, so the timed let-go also covers
              // the request's own exit, and that exit must carry no answer.
              return [request, reply] {
                  request->cancel();
                  EXPECT_FALSE (reply->get().has_value());
              };
          } },
        { "the synth list, deleted",
          [] (const juce::String& baseUrl) -> std::function<void()> {
              // Held through a shared unique_ptr so the copyable std::function can reset it; the
              // callback fails the test if rows ever arrive.
              auto fetch = std::make_shared<std::unique_ptr<RemoteCompatFetch>> (
                  std::make_unique<RemoteCompatFetch> (baseUrl, [] (CompatMap) { ADD_FAILURE() << "rows"; }));
              return [fetch] { fetch->reset(); };
          } },
        { "the last processor's usage report",
          [] (const juce::String& baseUrl) -> std::function<void()> {
              auto report = std::make_shared<std::unique_ptr<Heartbeat::InstanceReport>> (
                  std::make_unique<Heartbeat::InstanceReport> ("s", baseUrl, "Unknown DAW", 0));
              return [report] {
                  report->reset();
                  EXPECT_EQ (Heartbeat::countRunning(), 0);
              };
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.owner);
        // A fresh silent name server for each case, so each wait for a query sees only that case's
        // lookup.
        SilentNameServer names;
        ASSERT_TRUE (names.isListening());
        auto letGo = c.start (PrivateNetwork::serviceUrl);
        ASSERT_TRUE (names.waitForQuery (5000)); // the lookup is under way, and stays so
        juce::Thread::sleep (100);

        const auto started = juce::Time::getMillisecondCounter();
        letGo();
        EXPECT_LT (msSince (started), (juce::uint32) (500 * sanitizerSlowdown));
    }
}
