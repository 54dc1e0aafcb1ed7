#pragma once

#include <vector>

#include <juce_core/juce_core.h>

class KeyBindings;

// One command of the help overlay's reference list.
struct HelpRow
{
    juce::String label;
    const char* description = "";
    int section = 1;   // 1 Tools .. 7 Playback, as the category tabs
};

// The help overlay's category tabs; tab 0 "All" shows every section.
constexpr int helpCategoryCount = 8;
const char* helpCategoryName (int category);

// Every command of the roll, with the keys the bindings give them now, so
// that a rebinding shows at the next paint.
std::vector<HelpRow> buildHelpRows (const KeyBindings& bindings);

// Indices of the rows the category and the search text keep, in order. The
// search ignores case and looks in the label and the description.
std::vector<int> filterHelpRows (const std::vector<HelpRow>& rows, int category, const juce::String& search);
