/*
 * Opens an X connection of its own, sets the core keyboard's repeat delay and interval through
 * XKB, and listens for key presses on the window. takePresses drains that connection and counts
 * the presses, and the destructor turns repeat off again.
 */
#include "gui/DisplayKeyRepeat.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
Display* asDisplay (void* d) { return static_cast<Display*> (d); }
} // namespace

DisplayKeyRepeat::DisplayKeyRepeat (juce::ComponentPeer& window, int delayMs, int intervalMs)
{
    auto* d = XOpenDisplay (nullptr);
    display = d;
    if (d == nullptr)
        return;
    on = XkbSetAutoRepeatRate (d, XkbUseCoreKbd, (unsigned int) delayMs, (unsigned int) intervalMs) == True;
    XAutoRepeatOn (d);
    XSelectInput (d, (Window) (juce::pointer_sized_uint) window.getNativeHandle(), KeyPressMask);
    XSync (d, False);
}

DisplayKeyRepeat::~DisplayKeyRepeat()
{
    if (display == nullptr)
        return;
    XAutoRepeatOff (asDisplay (display));
    XCloseDisplay (asDisplay (display));
}

int DisplayKeyRepeat::takePresses()
{
    if (display == nullptr)
        return 0;
    auto* d = asDisplay (display);
    XSync (d, False);
    int presses = 0;
    while (XPending (d) > 0)
    {
        XEvent event;
        XNextEvent (d, &event);
        // The keysym is looked up at group 0, level 0, so presses of Shift, Ctrl and other
        // modifier keys are left out of the count.
        if (event.type == KeyPress && ! IsModifierKey (XkbKeycodeToKeysym (d, (KeyCode) event.xkey.keycode, 0, 0)))
            ++presses;
    }
    return presses;
}
