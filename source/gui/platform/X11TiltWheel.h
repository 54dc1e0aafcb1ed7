#pragma once

#include <memory>

// A tilt wheel's sideways buttons (6 left, 7 right) on X11. The framework's
// X11 layer reads only buttons 1 to 5, so these are taken from the display's
// raw button events on a connection of our own and handed to the window under
// the pointer as sideways wheel steps, the way it hands on buttons 4 and 5.
// One reader serves every window of the process while anything holds it.
class X11TiltWheel
{
public:
    // The shared reader, opened on the first call; null without a display
    // or without the input extension.
    static std::shared_ptr<X11TiltWheel> acquire();

    ~X11TiltWheel();
    X11TiltWheel (const X11TiltWheel&) = delete;
    X11TiltWheel& operator= (const X11TiltWheel&) = delete;

private:
    X11TiltWheel() = default;
    bool open();
    void readPendingEvents();
    void deliver (int button);

    void* display = nullptr;
    int inputOpcode = 0;
    int fd = -1;
};
