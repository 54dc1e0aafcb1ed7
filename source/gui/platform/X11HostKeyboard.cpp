#include "gui/platform/X11HostKeyboard.h"

#include <atomic>

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
// Ahead of the X11 headers, to which KeyPress is a number.
bool isDownInFrameworkEvents (int keyCode)
{
    return juce::KeyPress::isKeyCurrentlyDown (keyCode);
}
} // namespace

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace
{
Window findTopLevel (Display* display, Window window)
{
    for (;;)
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;

        if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
            return window;
        if (children != nullptr)
            XFree (children);
        if (parent == 0 || parent == root)
            return window;

        window = parent;
    }
}

void sendKey (Display* display, Window target, int type, unsigned int keycode)
{
    XEvent event {};
    event.xkey.type = type;
    event.xkey.display = display;
    event.xkey.window = target;
    event.xkey.root = DefaultRootWindow (display);
    event.xkey.subwindow = None;
    event.xkey.time = CurrentTime;
    event.xkey.same_screen = True;
    event.xkey.keycode = keycode;
    XSendEvent (display, target, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
}

// For isKeyDown: the symbol of the key itself, at its unshifted level. The
// framework names a character key by its character (letters upper case),
// which for Latin-1 is also the key's symbol in lower case; the other keys
// carry the low byte of their symbol in the function-key page.
unsigned long unshiftedKeysymOfKey (int keyCode)
{
    constexpr int extendedKey = 0x10000000;
    if (keyCode > 0 && keyCode < 256)
        return (unsigned long) juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) keyCode);
    if ((keyCode & extendedKey) != 0)
        return 0xff00ul | (unsigned long) (keyCode & 0xff);
    return NoSymbol;
}

// For keysTyping: the symbol a delivered character is typed by, at any
// level. Latin-1 characters are their own symbols, other Unicode characters
// sit in the Unicode page; the framework's extended keys carry the low byte
// of a function-page symbol.
unsigned long keysymOfTypedCharacter (int keyCode)
{
    constexpr int extendedKey = 0x10000000;
    if ((keyCode & extendedKey) != 0)
        return 0xff00ul | (unsigned long) (keyCode & 0xff);
    if (keyCode > 0 && keyCode < 256)
        return (unsigned long) keyCode;
    if (keyCode >= 256 && keyCode <= 0x10ffff)
        return 0x01000000ul | (unsigned long) keyCode;
    return NoSymbol;
}

bool isDownIn (const char (&keys)[32], int code)
{
    return (keys[code / 8] & (1 << (code % 8))) != 0;
}

// Whether `code` types `keysym` at any level of the group in force. A key
// with fewer groups than the layout list (keys common to "us,ru") takes its
// symbols from its first group, as the server wraps it.
bool keyTypes (Display* d, int code, int group, KeySym keysym)
{
    if (group > 0 && XkbKeycodeToKeysym (d, (KeyCode) code, group, 0) == NoSymbol)
        group = 0;
    for (int level = 0; level < 4; ++level)
        if (XkbKeycodeToKeysym (d, (KeyCode) code, group, level) == keysym)
            return true;
    return false;
}

std::mutex overrideMutex;
std::shared_ptr<HostKeyboard> overrideKeyboard;
std::atomic<bool> hasOverride { false };
} // namespace

X11HostKeyboard::~X11HostKeyboard()
{
    if (display != nullptr)
        XCloseDisplay (static_cast<Display*> (display));
}

void* X11HostKeyboard::openDisplay()
{
    if (display == nullptr && ! openFailed)
    {
        display = XOpenDisplay (nullptr);
        openFailed = (display == nullptr);
    }
    return display;
}

void X11HostKeyboard::postSpaceToHost (juce::Component& editor)
{
    if (juce::JUCEApplicationBase::isStandaloneApp())
        return;

    if (auto* peer = editor.getPeer())
        postSpaceToTopLevelOf ((unsigned long) reinterpret_cast<juce::pointer_sized_uint> (peer->getNativeHandle()));
}

bool X11HostKeyboard::postSpaceToTopLevelOf (unsigned long window)
{
    std::lock_guard<std::mutex> lock (displayMutex);
    auto* d = static_cast<Display*> (openDisplay());
    if (d == nullptr || window == 0)
        return false;

    const auto keycode = XKeysymToKeycode (d, XK_space);
    const auto target = findTopLevel (d, (Window) window);
    sendKey (d, target, KeyPress, keycode);
    sendKey (d, target, KeyRelease, keycode);
    XFlush (d);
    return true;
}

bool X11HostKeyboard::isSpaceKeyDown()
{
    return isKeysymDown (XK_space);
}

bool X11HostKeyboard::isKeyDown (int keyCode)
{
    return isKeysymDown (unshiftedKeysymOfKey (keyCode));
}

// The framework keeps each key's state as its window's events say.
bool X11HostKeyboard::isKeyDownInEvents (int keyCode)
{
    const auto keysym = unshiftedKeysymOfKey (keyCode);
    return keysym != NoSymbol && isDownInFrameworkEvents (keyCode > 0 && keyCode < 256 ? (int) keysym : keyCode);
}

int X11HostKeyboard::unshiftedKeyCode (int keyCode)
{
    // Latin-1 characters are their own key symbols.
    if (keyCode <= 0 || keyCode >= 256)
        return keyCode;

    std::lock_guard<std::mutex> lock (displayMutex);
    auto* d = static_cast<Display*> (openDisplay());
    if (d == nullptr)
        return keyCode;

    XkbStateRec state {};
    XkbGetState (d, XkbUseCoreKbd, &state);
    const int group = state.group;
    int first = 0, last = 0;
    XDisplayKeycodes (d, &first, &last);
    char keys[32] = {};
    XQueryKeymap (d, keys);
    const auto isDown = [&keys] (int code) { return (keys[code / 8] & (1 << (code % 8))) != 0; };

    // Some characters are typed with Shift on more than one key ('>' on the
    // full stop and on the key beside left Shift on a 105-key board): the
    // one held now is the one pressed.
    int found = 0;
    for (int code = first; code <= last; ++code)
        if (XkbKeycodeToKeysym (d, (KeyCode) code, group, 1) == (KeySym) keyCode && (found == 0 || (! isDown (found) && isDown (code))))
            found = code;
    if (found == 0)
        return keyCode;
    const auto unshifted = XkbKeycodeToKeysym (d, (KeyCode) found, group, 0);
    return unshifted > 0 && unshifted < 256 ? (int) unshifted : keyCode;
}

std::vector<HostKeyboard::BoardKey> X11HostKeyboard::keysTyping (int keyCode)
{
    std::vector<BoardKey> keys;
    const auto keysym = keysymOfTypedCharacter (keyCode);
    std::lock_guard<std::mutex> lock (displayMutex);
    auto* d = static_cast<Display*> (openDisplay());
    if (d == nullptr || keysym == NoSymbol)
        return keys;

    XkbStateRec state {};
    XkbGetState (d, XkbUseCoreKbd, &state);
    int first = 0, last = 0;
    XDisplayKeycodes (d, &first, &last);
    char down[32] = {};
    XQueryKeymap (d, down);
    for (int code = first; code <= last; ++code)
        if (keyTypes (d, code, state.group, (KeySym) keysym))
            keys.push_back ({ code, isDownIn (down, code) });
    return keys;
}

bool X11HostKeyboard::isKeysymDown (unsigned long keysym)
{
    std::lock_guard<std::mutex> lock (displayMutex);
    auto* d = static_cast<Display*> (openDisplay());
    if (d == nullptr || keysym == NoSymbol)
        return false;

    const auto keycode = XKeysymToKeycode (d, (KeySym) keysym);
    if (keycode == 0)
        return false;
    char keys[32] = {};
    XQueryKeymap (d, keys);
    return (keys[keycode / 8] & (1 << (keycode % 8))) != 0;
}

HostKeyboard& getHostKeyboard()
{
    if (hasOverride.load (std::memory_order_acquire))
    {
        std::lock_guard<std::mutex> lock (overrideMutex);
        if (overrideKeyboard != nullptr)
            return *overrideKeyboard;
    }

    static X11HostKeyboard keyboard;
    return keyboard;
}

void setHostKeyboardOverride (std::shared_ptr<HostKeyboard> keyboard)
{
    std::lock_guard<std::mutex> lock (overrideMutex);
    overrideKeyboard = std::move (keyboard);
    hasOverride.store (overrideKeyboard != nullptr, std::memory_order_release);
}
