/*
 * Two tests run X11HostKeyboard against a live X display, so each needs XOpenDisplay to succeed.
 * The first builds a host window with the editor's view two levels below it, posts a space through
 * the keyboard and checks that exactly one press and one release reach the host window. The second
 * fakes key presses through XTest and checks that isKeyDown follows the server's key state for
 * each framework key code.
 */
#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

#include "gui/platform/X11HostKeyboard.h"

// A stand-in host: a top-level X window of ours with the editor's window
// embedded two levels below it, as a host embeds a plug-in's view.
TEST (HostKeyboard, SpaceReachesTheTopLevelHostWindow)
{
    Display* display = XOpenDisplay (nullptr);
    ASSERT_NE (display, nullptr);
    const auto root = DefaultRootWindow (display);
    const Window host = XCreateSimpleWindow (display, root, 0, 0, 400, 300, 0, 0, 0);
    const Window frame = XCreateSimpleWindow (display, host, 0, 0, 400, 300, 0, 0, 0);
    const Window view = XCreateSimpleWindow (display, frame, 0, 0, 400, 300, 0, 0, 0);
    // Only the top-level window selects key events, so a space is counted only if it is delivered
    // to host itself, not to frame or view.
    XSelectInput (display, host, KeyPressMask | KeyReleaseMask);
    XMapWindow (display, host);
    // Flushes window creation and mapping to the server before the keyboard is asked to post from
    // view.
    XSync (display, False);

    X11HostKeyboard keyboard;
    EXPECT_FALSE (keyboard.isSpaceKeyDown());
    ASSERT_TRUE (keyboard.postSpaceToTopLevelOf (view));

    const auto space = XKeysymToKeycode (display, XK_space);
    XEvent event {};
    int presses = 0, releases = 0;
    // Polls up to 200 times with 5 ms sleeps, about a second, and stops once a release has
    // arrived.
    for (int attempt = 0; attempt < 200 && releases == 0; ++attempt)
    {
        while (XCheckWindowEvent (display, host, KeyPressMask | KeyReleaseMask, &event))
        {
            EXPECT_EQ (event.xkey.keycode, space);
            (event.type == KeyPress ? presses : releases)++;
        }
        juce::Thread::sleep (5);
    }
    EXPECT_EQ (presses, 1);
    EXPECT_EQ (releases, 1);

    XDestroyWindow (display, host);
    XCloseDisplay (display);
}

// Keys pressed on the display through XTest, as a person presses them: the
// framework's key codes (upper-case letters, punctuation as itself) read the
// right keys of the server's keymap.
TEST (HostKeyboard, KeysReadAsHeldOnlyWhileTheServerHasThemDown)
{
    Display* display = XOpenDisplay (nullptr);
    ASSERT_NE (display, nullptr);
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    ASSERT_TRUE (XTestQueryExtension (display, &eventBase, &errorBase, &major, &minor));

    X11HostKeyboard keyboard;
    struct Case
    {
        int juceKeyCode;
        KeySym keysym;
    };
    // Letters take upper-case framework codes against lower-case keysyms, and punctuation passes
    // as its own character.
    const Case cases[] = { { 'Z', XK_z }, { 'Q', XK_q }, { '2', XK_2 }, { ',', XK_comma }, { ';', XK_semicolon }, { '/', XK_slash } };
    for (const auto& c : cases)
    {
        const auto keycode = XKeysymToKeycode (display, c.keysym);
        ASSERT_NE (keycode, 0) << c.juceKeyCode;
        XTestFakeKeyEvent (display, keycode, True, CurrentTime);
        // Makes the server process the fake press before the keyboard reads key state.
        XSync (display, False);
        EXPECT_TRUE (keyboard.isKeyDown (c.juceKeyCode)) << (char) c.juceKeyCode;
        // Probes an unpressed key: 'X' while 'Z' is down, otherwise 'Z'.
        EXPECT_FALSE (keyboard.isKeyDown (c.juceKeyCode == 'Z' ? 'X' : 'Z')) << "another key";
        XTestFakeKeyEvent (display, keycode, False, CurrentTime);
        XSync (display, False);
        EXPECT_FALSE (keyboard.isKeyDown (c.juceKeyCode)) << (char) c.juceKeyCode;
    }
    // A code that matches no key in the keymap must read as not held.
    EXPECT_FALSE (keyboard.isKeyDown (0x12345678)) << "a code with no key";
    XCloseDisplay (display);
}
