#pragma once

#include <array>
#include <atomic>
#include <memory>

#include <juce_core/juce_core.h>

#include "platform/ProcessThreads.h"

// What the latest check of the maker's service found, one per process: the
// check's thread writes it, the editors' timers and banners read it.
struct UpdateStatus
{
    std::atomic<bool> updateAvailable { false };   // never set back to false

    juce::String getLatestVersion() const;
    void setLatestVersion (const juce::String& version);

private:
    // Several checks may answer at once when editors open in quick succession.
    mutable juce::SpinLock lock;
    juce::String latestVersion;
};

UpdateStatus& getUpdateStatus();

// Major, minor, patch and build of a version text ("0.9.74" is 0, 9, 74, 0):
// each field is the integer at the start of its dot-separated token, 0 when
// there is none or the token is missing.
std::array<int, 4> parseVersion (const juce::String& text);

// Whether the service's reply announces a version newer than `ownVersion`.
// The reply is scanned as plain text for "latest":" and the quoted value
// after it; a reply without one changes nothing, one with a value stores it
// as the latest version whether newer or not.
void takeVersionReply (const juce::String& reply, const juce::String& ownVersion, UpdateStatus& status);

namespace UpdateCheck
{
constexpr int connectionTimeoutMs = 5000;
// A version reply is a few dozen bytes; more is not a version reply.
constexpr size_t maxReplyBytes = 4 * 1024;
// The version compared with the service's answer: the one the build declares.
const char* runningVersion();

// The checks' threads belong to the processor instances (ProcessThreads says
// why); the last instance to go cancels a request in flight and joins it.
ProcessThreads& threads();
using User = ProcessThreads::User;
} // namespace UpdateCheck

// Asks `baseUrl` + "/api/version" on a thread of its own and updates the
// process's status from the answer. The base URL is copied now; empty means
// no service and no request. Nothing is reported on failure. The last
// processor to go cancels a check in flight at once.
void startUpdateCheck (const juce::String& baseUrl);
