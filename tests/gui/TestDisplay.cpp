/*
 * Opens one display connection on first call and keeps it, closing it only when the program exits.
 */
#include "gui/TestDisplay.h"

#include <memory>

Display* testDisplay()
{
    struct CloseDisplay
    {
        void operator() (Display* d) const { XCloseDisplay (d); }
    };
    static std::unique_ptr<Display, CloseDisplay> own (XOpenDisplay (nullptr));
    return own.get();
}

int ignoreXErrors (Display*, XErrorEvent*)
{
    return 0;
}
