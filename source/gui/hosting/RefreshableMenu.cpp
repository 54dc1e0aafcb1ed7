/*
 * Keeps a copy of the menu last shown and numbers each showing, so replaceIfOpen can tell a
 * changed menu from an unchanged one and closed can tell the current menu's result from a replaced
 * one's.
 */
#include "gui/hosting/RefreshableMenu.h"

namespace
{
bool sameItem (const juce::PopupMenu::Item& a, const juce::PopupMenu::Item& b)
{
    return a.itemID == b.itemID && a.text == b.text && a.isEnabled == b.isEnabled && a.isTicked == b.isTicked
           && a.isSeparator == b.isSeparator && a.isSectionHeader == b.isSectionHeader;
}

bool sameItems (const juce::PopupMenu& a, const juce::PopupMenu& b)
{
    // Only top-level items are walked, as the iterators are built without recursion; one list
    // ending first means they differ.
    juce::PopupMenu::MenuItemIterator left (a), right (b);
    for (;;)
    {
        const bool more = left.next();
        if (more != right.next())
            return false;
        if (! more)
            return true;
        if (! sameItem (left.getItem(), right.getItem()))
            return false;
    }
}
} // namespace

void RefreshableMenu::show (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options, Handler handler)
{
    const int number = ++shownCount;
    open = true;
    onScreen = menu;
    onScreen.showMenuAsync (options, [weak = juce::WeakReference<RefreshableMenu> (this), number,
                                      handler = std::move (handler)] (int id) {
        if (auto* self = weak.get())
            self->closed (number, id, handler);
    });
}

bool RefreshableMenu::replaceIfOpen (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options, Handler handler)
{
    // Dismissing before showing keeps the new menu from closing with the old; the old one's result
    // then arrives with a stale number.
    if (! open || sameItems (menu, onScreen) || ! juce::PopupMenu::dismissAllActiveMenus())
        return false;
    show (menu, options, std::move (handler));
    return true;
}

void RefreshableMenu::closed (int number, int id, const Handler& handler)
{
    if (number == shownCount)
    {
        open = false;
    }
    else
    {
        // Closed for its replacement: nothing was picked.
        if (id == 0)
            return;
        // Picked just before it was replaced: the pick wins, and its
        // replacement goes.
        juce::PopupMenu::dismissAllActiveMenus();
    }
    // A stale pick reaches here after dismissing its replacement, whose id 0 then arrives as the
    // current result.
    handler (id);
}
