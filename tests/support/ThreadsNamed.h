#pragma once

#include <juce_core/juce_core.h>

// How many of this process's threads bear `name`, as the system lists them:
// the workers a part names after its work, still running. Once none is, none
// can hand anything over any more.
inline int threadsNamed (const juce::String& name)
{
    int count = 0;
    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
        if (task.getChildFile ("comm").loadFileAsString().trim() == name)
            ++count;
    return count;
}
