#pragma once

#include <juce_core/juce_core.h>

// What the keyboard changes of the help overlay: its search text, scroll and
// tab, and the shortcut editor's key capture.
struct RollHelpKeys
{
    juce::String searchText;
    int tab = 0;
    float scroll = 0.0f;
    bool editorOpen = false;
    int editorTab = 0;                        // 0 "Keys", 1 "Modifiers"
    int captureActionId = 0;
    bool captureActive = false;
    bool captureAltKey = false;
    juce::String statusText;
};
