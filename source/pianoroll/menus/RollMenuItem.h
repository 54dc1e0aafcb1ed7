#pragma once

#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

// One line of a roll menu as plain data: an item, a separator or a
// sub-menu. Menus are built as lists of these, so their texts, ids and
// enabled rules can be read without showing anything, then turned into the
// framework's popup menu.
struct RollMenuItem
{
    juce::String text;
    int id = 0;
    bool enabled = true;
    bool ticked = false;
    bool separator = false;
    std::vector<RollMenuItem> subItems;   // a sub-menu when not empty

    static RollMenuItem item (juce::String text, int id, bool enabled = true, bool ticked = false)
    {
        return { std::move (text), id, enabled, ticked, false, {} };
    }
    static RollMenuItem line() { return { {}, 0, true, false, true, {} }; }
    static RollMenuItem subMenu (juce::String text, std::vector<RollMenuItem> items)
    {
        return { std::move (text), 0, true, false, false, std::move (items) };
    }
};

using RollMenuItems = std::vector<RollMenuItem>;

juce::PopupMenu toPopupMenu (const RollMenuItems& items);

// The first item with the id (sub-menus included), or null.
const RollMenuItem* findMenuItem (const RollMenuItems& items, int id);

// "1 note" / "3 notes".
juce::String countOfNotes (int n);
