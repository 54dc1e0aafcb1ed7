#pragma once

#include <juce_core/juce_core.h>

class KeyBindings;

// The quick-start card's seven tabs of short hints.
constexpr int quickStartTabCount = 7;
const char* quickStartTabName (int tab);

// The selected tab, one for the whole process: every roll opens its card on
// the tab the last one showed.
int getQuickStartTab();
void setQuickStartTab (int tab);

// The hints of a tab (at most eight), with the keys the bindings give the
// shortcuts they name now. The third "Notes" hint follows the right-click mode.
juce::StringArray buildQuickStartRows (int tab, const KeyBindings& bindings, int rightClickMode);
