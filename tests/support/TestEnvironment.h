#pragma once

#include <memory>

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

// Process-wide set-up for every test binary: user folders and the VST3
// folders the scans walk under a fresh temporary root (no test touches the
// real home or system folders, nor finds the machine's own plug-ins), the
// framework's message manager, the web service pointed at a closed local
// address, and a PATH without the desktop's own file choosers.
class NoctavelleTestEnvironment : public testing::Environment
{
public:
    NoctavelleTestEnvironment() = default;

    void SetUp() override;
    void TearDown() override;

    // The root all user and VST3 folders lie under during this run.
    static juce::File getRoot();

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juceInit;
};
