#include "gui/DisplayInput.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

#include "gui/WaitFor.h"

namespace
{
Display* asDisplay (void* d) { return static_cast<Display*> (d); }

// Latin-1 characters are their own key symbols.
unsigned long keysymOf (char key)
{
    return (unsigned long) (unsigned char) key;
}
} // namespace

DisplayInput::DisplayInput()
{
    auto* d = XOpenDisplay (nullptr);
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (d != nullptr && ! XTestQueryExtension (d, &eventBase, &errorBase, &major, &minor))
    {
        XCloseDisplay (d);
        d = nullptr;
    }
    // A key held past the server's repeat delay (a slow build, a loaded
    // machine) would come again as presses the test never made. The setting
    // is the display's, shared by every test on it, and none wants repeats.
    if (d != nullptr)
    {
        XAutoRepeatOff (d);
        XFlush (d);
    }
    display = d;
}

DisplayInput::~DisplayInput()
{
    if (display != nullptr)
        XCloseDisplay (asDisplay (display));
}

void DisplayInput::sendKey (unsigned long keysym, bool down, bool thenSettle)
{
    if (display == nullptr)
        return;
    const auto keycode = XKeysymToKeycode (asDisplay (display), (KeySym) keysym);
    if (keycode == 0)
        return;
    XTestFakeKeyEvent (asDisplay (display), keycode, down ? True : False, CurrentTime);
    if (thenSettle)
        settle();
}

void DisplayInput::pressKey (char key) { sendKey (keysymOf (key), true); }
void DisplayInput::releaseKey (char key) { sendKey (keysymOf (key), false); }
void DisplayInput::pressShift() { sendKey (XK_Shift_L, true); }
void DisplayInput::releaseShift() { sendKey (XK_Shift_L, false); }

void DisplayInput::releaseKeys (std::initializer_list<char> keys)
{
    for (const auto key : keys)
        sendKey (keysymOf (key), false, false);
    settle();
}

void DisplayInput::movePointer (juce::Point<int> screen)
{
    if (display == nullptr)
        return;
    XTestFakeMotionEvent (asDisplay (display), -1, screen.x, screen.y, CurrentTime);
    settle();
}

void DisplayInput::clickButton (int button)
{
    if (display == nullptr)
        return;
    XTestFakeButtonEvent (asDisplay (display), (unsigned int) button, True, CurrentTime);
    XTestFakeButtonEvent (asDisplay (display), (unsigned int) button, False, CurrentTime);
    settle();
}

void DisplayInput::resizeWindow (juce::ComponentPeer& window, juce::Point<int> size)
{
    if (display == nullptr)
        return;
    XResizeWindow (asDisplay (display), (Window) (juce::pointer_sized_uint) window.getNativeHandle(),
                   (unsigned int) size.x, (unsigned int) size.y);
    XSync (asDisplay (display), False);
}

void DisplayInput::settle (int ms)
{
    if (display != nullptr)
        XSync (asDisplay (display), False);
    runMessageLoopFor (ms);
}
