#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Says, once, what the settings read at the start could not use (a damaged
// settings.json, a folder whose name is not text), so that nothing is reset
// or passed over unseen. Nothing when there is nothing to say.
void showSettingsProblems (juce::Component& editor, const juce::StringArray& problems);
