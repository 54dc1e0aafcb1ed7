/*
 * Turns plain RollMenuItem lists into framework popup menus, and finds items by id. Both functions
 * recurse into sub-menus.
 */
#include "pianoroll/menus/RollMenuItem.h"

juce::PopupMenu toPopupMenu (const RollMenuItems& items)
{
    juce::PopupMenu menu;
    for (const auto& i : items)
    {
        // A separator wins over any sub-items. Sub-menu headers are added without an id, so
        // picking one returns nothing.
        if (i.separator)
            menu.addSeparator();
        else if (! i.subItems.empty())
            menu.addSubMenu (i.text, toPopupMenu (i.subItems), i.enabled);
        else
            menu.addItem (i.id, i.text, i.enabled, i.ticked);
    }
    return menu;
}

const RollMenuItem* findMenuItem (const RollMenuItems& items, int id)
{
    for (const auto& i : items)
    {
        // Only plain items match, so separators and sub-menu headers (id 0) are never returned.
        // The search is depth-first, in list order.
        if (! i.separator && i.subItems.empty() && i.id == id)
            return &i;
        if (const auto* inner = findMenuItem (i.subItems, id))
            return inner;
    }
    return nullptr;
}

juce::String countOfNotes (int n)
{
    // Only 1 takes the singular, so 0 gives "0 notes".
    return juce::String (n) + (n == 1 ? " note" : " notes");
}
