#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "engine/Heartbeat.h"
#include "gui/CreatedEditorRig.h"
#include "platform/UpdateCheck.h"
#include "support/PrivateNetwork.h"
#include "support/SanitizerSlowdown.h"

// A host closes the plug-in while the update check its editor started is
// still looking the service's name up, and would be for 30 s more: the
// editor and the processor go at once, and no thread is left to kill.
TEST (ClosingDuringALookup, TheEditorAndTheProcessorGoAtOnce)
{
    RUN_INSIDE_PRIVATE_NETWORK();
    SilentNameServer names;
    ASSERT_TRUE (names.isListening());
    ::setenv ("NOCTAVELLE_SERVICE_URL", PrivateNetwork::serviceUrl, 1);

    auto rig = std::make_unique<CreatedEditorRig>();
    ASSERT_TRUE (names.waitForQuery (5000));
    runMessageLoopFor (200);
    ASSERT_EQ (UpdateCheck::threads().countRunning(), 1);

    const auto started = juce::Time::getMillisecondCounter();
    rig.reset();
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, (juce::uint32) (500 * sanitizerSlowdown));
    EXPECT_EQ (UpdateCheck::threads().countRunning(), 0);
    EXPECT_EQ (Heartbeat::countRunning(), 0);
}
