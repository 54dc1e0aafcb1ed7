#pragma once

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

// The settings are read once a process, when a part of the program first
// asks for them: a test of what a start reads runs again in a process of its
// own, which finds `variable` set to `row` (and reads its settings.json from
// what the first run wrote). `environment` changes the new process's
// environment as the env program takes it ("NAME=value", or "-u" and a
// name). The new run must pass and end by itself, not by a signal. False
// when it could not be started.
inline bool runThisTestInFreshProcess (const char* variable, const juce::String& row,
                                       const juce::StringArray& environment = {})
{
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    // The shell says how the run ended: the framework reads a run ended by a
    // signal as one that returned 0.
    juce::StringArray command { "sh", "-c", "env \"$@\"; echo \"fresh process ended: $?\"", "sh" };
    command.addArray (environment);
    command.add (juce::String (variable) + "=" + row);
    command.add (self.getFullPathName());
    command.add (juce::String ("--gtest_filter=") + test->test_suite_name() + "." + test->name());

    juce::ChildProcess child;
    if (! child.start (command))
        return false;
    const auto output = child.readAllProcessOutput();
    child.waitForProcessToFinish (60000);
    EXPECT_TRUE (output.contains ("[  PASSED  ] 1 test")) << output;
    EXPECT_TRUE (output.contains ("fresh process ended: 0\n")) << output;
    return true;
}
