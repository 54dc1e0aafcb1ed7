#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The display's own key repeat, switched on for one scope (DisplayInput
// switches it off): a key held past `delayMs` comes again every
// `intervalMs`, as the server sends it to the window with the focus. A
// connection of its own also sees the key presses sent to `window`, so that
// a test knows the repeats came whatever the program made of them. Only for
// a display of the test's own: the setting is the whole display's.
class DisplayKeyRepeat
{
public:
    DisplayKeyRepeat (juce::ComponentPeer& window, int delayMs, int intervalMs);
    ~DisplayKeyRepeat();

    bool isOn() const noexcept { return on; }
    // The presses of keys other than modifiers `window` was sent since the
    // last call.
    int takePresses();

private:
    void* display = nullptr;
    bool on = false;
};
