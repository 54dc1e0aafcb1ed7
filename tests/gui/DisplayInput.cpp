/*
 * Drives the test display with made-up key, pointer and button input through the XTest extension,
 * on a connection of its own rather than the one the windows use. The constructor keeps that
 * connection only when the display offers XTest, so every sender returns without effect when
 * `display` is null. Most senders end in `settle`, which syncs the connection so the server has
 * handled the requests, then runs the message loop so the windows get to handle the events they
 * caused. Keys are found by key symbol or, for `pressKeyAt` and `releaseKeyAt`, by the keymap's
 * name for a key's place.
 */
#include "gui/DisplayInput.h"

#include <cstring>

#include <X11/XKBlib.h>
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
    // The cast through unsigned char keeps a character above 127 in 128 to 255: '\xe0' becomes
    // 224, not a sign-extended huge value.
    return (unsigned long) (unsigned char) key;
}

// The key code the keymap gives a place's name; 0 when it names no key.
unsigned int keycodeAt (Display* display, const char* place)
{
    auto* keymap = XkbGetMap (display, 0, XkbUseCoreKbd);
    if (keymap == nullptr)
        return 0;
    unsigned int found = 0;
    // Key names are fixed-width and need not end in a nul, so at most XkbKeyNameLength bytes are
    // compared; the loop stops at the first match.
    if (XkbGetNames (display, XkbKeyNamesMask, keymap) == Success && keymap->names != nullptr)
        for (int code = keymap->min_key_code; code <= keymap->max_key_code && found == 0; ++code)
            if (std::strncmp (keymap->names->keys[code].name, place, XkbKeyNameLength) == 0)
                found = (unsigned int) code;
    // Passing True frees the names fetched into the keymap along with the keymap itself.
    XkbFreeKeyboard (keymap, 0, True);
    return found;
}
} // namespace

DisplayInput::DisplayInput()
{
    auto* d = XOpenDisplay (nullptr);
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // A display without XTest is closed and treated as absent.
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
    // XKeysymToKeycode gives 0 for a symbol no key produces, which sendKeycode refuses.
    sendKeycode (XKeysymToKeycode (asDisplay (display), (KeySym) keysym), down, thenSettle);
}

bool DisplayInput::sendKeycode (unsigned int keycode, bool down, bool thenSettle)
{
    if (display == nullptr || keycode == 0)
        return false;
    XTestFakeKeyEvent (asDisplay (display), keycode, down ? True : False, CurrentTime);
    if (thenSettle)
        settle();
    return true;
}

void DisplayInput::pressKey (char key) { sendKey (keysymOf (key), true); }
void DisplayInput::releaseKey (char key) { sendKey (keysymOf (key), false); }
void DisplayInput::pressShift() { sendKey (XK_Shift_L, true); }
void DisplayInput::releaseShift() { sendKey (XK_Shift_L, false); }

bool DisplayInput::pressKeyAt (const char* place)
{
    // Reports false when the place names no key or there is no display.
    return display != nullptr && sendKeycode (keycodeAt (asDisplay (display), place), true, true);
}

void DisplayInput::releaseKeyAt (const char* place)
{
    if (display != nullptr)
        sendKeycode (keycodeAt (asDisplay (display), place), false, true);
}

void DisplayInput::releaseKeys (std::initializer_list<char> keys)
{
    // Each key goes up unsettled, then one settle for them all, so the releases reach the window
    // together.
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
    // No message loop runs here: the sync only makes sure the server has taken the resize.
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
