#pragma once

#include <X11/Xlib.h>

// The tests' own connection to the display, opened on first use and kept
// for the run, for asking the display itself about windows.
Display* testDisplay();

// An error handler for requests about windows that may be gone meanwhile:
// a failed request must not end the test run.
int ignoreXErrors (Display*, XErrorEvent*);
