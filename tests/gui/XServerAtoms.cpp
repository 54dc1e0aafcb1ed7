#include <initializer_list>

#include <X11/Xlib.h>

// A bare X server (Xvfb with no window manager) has not interned the window
// manager's protocol atoms. The framework looks "WM_PROTOCOLS" up without
// creating it and then sets a property named by atom 0 on every new window,
// which the server answers with BadAtom, ending the process. Interning the
// atoms before the framework opens its display, and keeping this connection
// open so the server does not reset and forget them, lets test windows open.
namespace
{
struct WindowManagerAtoms
{
    WindowManagerAtoms()
    {
        display = XOpenDisplay (nullptr);
        if (display == nullptr)
            return;

        for (const char* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING",
                                  "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE" })
            XInternAtom (display, name, False);

        XSync (display, False);
    }

    ~WindowManagerAtoms()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    Display* display = nullptr;
};

const WindowManagerAtoms windowManagerAtoms;
} // namespace
