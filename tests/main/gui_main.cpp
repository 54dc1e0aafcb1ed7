#include <memory>

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include "support/TestEnvironment.h"

namespace
{
// Xvfb runs no window manager, so the window-manager atoms that the framework
// looks up without creating them do not exist, and a window put on the
// desktop fails with BadAtom. Create them on a connection that stays open for
// the whole run (the server forgets atoms when its last client leaves).
void createWindowManagerAtoms()
{
    struct CloseDisplay
    {
        void operator() (Display* d) const { XCloseDisplay (d); }
    };
    static std::unique_ptr<Display, CloseDisplay> keptOpen (XOpenDisplay (nullptr));
    Display* display = keptOpen.get();
    if (display == nullptr)
        return;

    const char* names[] = { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING",
                            "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE",
                            "_NET_WM_STATE_HIDDEN" };
    for (const char* name : names)
        XInternAtom (display, name, False);
    XSync (display, False);
}
} // namespace

int main (int argc, char** argv)
{
    createWindowManagerAtoms();
    testing::InitGoogleTest (&argc, argv);
    testing::AddGlobalTestEnvironment (new NoctavelleTestEnvironment);
    return RUN_ALL_TESTS();
}
