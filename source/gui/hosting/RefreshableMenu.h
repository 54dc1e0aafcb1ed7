#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

// A popup menu that is brought up to date while a person looks at it: when
// what it would list changed, the one on screen closes and the new one opens
// in its place. The handler hears the menu on screen, and a click made on an
// older one just before it was replaced; the closing of a replaced menu (id
// 0) is not passed on.
class RefreshableMenu
{
public:
    using Handler = std::function<void (int id)>;

    // `handler` gets the result on the message thread, unless this object is
    // gone first.
    void show (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options, Handler handler);

    // Shows `menu` in place of the one shown last when that is still on
    // screen and `menu` differs from it; false when nothing was shown.
    bool replaceIfOpen (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options, Handler handler);

private:
    void closed (int number, int id, const Handler& handler);

    int shownCount = 0;
    bool open = false;
    juce::PopupMenu onScreen;

    JUCE_DECLARE_WEAK_REFERENCEABLE (RefreshableMenu)
};
