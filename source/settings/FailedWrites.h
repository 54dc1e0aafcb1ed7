#pragma once

#include <juce_core/juce_core.h>

// Files the program keeps for the person (the settings, the custom chords,
// the scan caches) are written whenever what they hold changes, often with
// no window in sight. A write that fails is noted here, and the settings card
// says it once in the next editor on screen; what the file was to hold stays
// in memory, and the next write carries it. While `what` keeps failing it is
// not said again; a write of it that works lets the next failure be said.
// Any thread may call these (a scan writes its cache from its own).

// `what` as the person calls it ("The settings"), the file that was not
// written and the system's reason; `kept` says where what it held is now.
void noteFailedWrite (const juce::String& what, const juce::File& file, const juce::String& why,
                      const juce::String& kept);
void noteWriteWorked (const juce::String& what);

// The failures not yet said, one sentence each; taking them empties the list.
juce::StringArray takeFailedWrites();
