#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include <juce_events/juce_events.h>

// What every fuzz target shares: the framework started once, the user's
// folders replaced by a folder of the run's own, nothing sent anywhere.
class FuzzEnvironment
{
public:
    static FuzzEnvironment& get();

    juce::File getRoot() const { return root; }

    // Runs whatever the last input posted to the message thread, so that
    // posted work is exercised and does not pile up from input to input.
    static void runPostedMessages();

private:
    FuzzEnvironment();

    juce::File root;
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juce;
};

// A fault the sanitizers cannot see (a round trip that changes the bytes):
// stop as a crash does, so that libFuzzer keeps the input.
[[noreturn]] void fuzzFailure (const char* what);
