#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

// The framework's popup menus on the desktop, read and answered through the
// items' accessibility handlers as a screen reader would.
namespace openmenus
{
inline void forEachItem (juce::Component& c, const std::function<void (juce::AccessibilityHandler&)>& visit)
{
    for (auto* child : c.getChildren())
    {
        if (auto* h = child->getAccessibilityHandler(); h != nullptr && h->getRole() == juce::AccessibilityRole::menuItem)
            visit (*h);
        forEachItem (*child, visit);
    }
}

template <typename Visit>
void forEachOpenMenu (Visit&& visit)
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == "menu" && c->isVisible())
            visit (*c);
}

// The texts of the open menus' items, top to bottom (separators have none).
inline juce::StringArray itemTexts()
{
    juce::StringArray texts;
    forEachOpenMenu ([&] (juce::Component& menu)
                     { forEachItem (menu, [&] (juce::AccessibilityHandler& h) { texts.add (h.getTitle()); }); });
    return texts;
}

// Chooses the item with this text; false when no open menu has it.
inline bool choose (const juce::String& text)
{
    juce::AccessibilityHandler* found = nullptr;
    forEachOpenMenu ([&] (juce::Component& menu)
                     { forEachItem (menu, [&] (juce::AccessibilityHandler& h)
                                    { if (found == nullptr && h.getTitle() == text) found = &h; }); });
    return found != nullptr && found->getActions().invoke (juce::AccessibilityActionType::press);
}
} // namespace openmenus
